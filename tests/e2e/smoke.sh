#!/bin/bash
# The real program under Xvfb: its window shows the arena with both figures and
# their health bars; "New fight!" chosen through the menu shows "Ready" and then
# "GO!!!" on screen.
# Usage: smoke.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
# Every wait polls against a deadline: a sanitizer build on a loaded machine
# is several times slower, and no fixed pause would fit both.
set -u
. "$(dirname "$0")/lib/common.sh"
cd "$WORK" || exit 1
start_program

# Pixels of a region of the arena that differ from the same region of $2.
differing() {  # shot reference geometry
  convert "$WORK/$1.png" -crop "$3" +repage "$WORK/region_a.png"
  convert "$2" -crop "$3" +repage "$WORK/region_b.png"
  local N
  N=$(compare -metric AE -fuzz 8% "$WORK/region_a.png" "$WORK/region_b.png" null: 2>&1 | cut -d' ' -f1)
  case "$N" in ''|*[!0-9]*) echo 999999 ;; *) echo "$N" ;; esac
}

BACKGROUND=$(dirname "$BIN")/assets/pictures/background.bmp
[ -f "$BACKGROUND" ] || fail "background picture not found at $BACKGROUND"

# True once the window has its size and the arena shows the background with
# both figures and their health bars; WHY says what is still missing.
arena_shown() {
  arena_geometry
  [ "$WIDTH" -eq 623 ] || { WHY="window width $WIDTH, not 623"; return 1; }
  [ "$MENU_H" -gt 10 ] || { WHY="no menu bar above the 348-pixel client area (height $HEIGHT)"; return 1; }
  shot arena || { WHY="no screenshot"; return 1; }
  local N REGION
  N=$(differing arena "$BACKGROUND" 560x60+20+45)
  [ "$N" -lt 200 ] || { WHY="the arena does not show the background ($N pixels differ in the sky)"; return 1; }
  for REGION in 140x20+6+16 140x20+454+16; do
    N=$(differing arena "$BACKGROUND" "$REGION")
    [ "$N" -gt 300 ] || { WHY="no health bar at $REGION ($N pixels)"; return 1; }
  done
  for REGION in 70x140+230+103 70x140+300+103; do
    N=$(differing arena "$BACKGROUND" "$REGION")
    [ "$N" -gt 150 ] || { WHY="no figure at $REGION ($N pixels)"; return 1; }
  done
}
DEADLINE=$((SECONDS + 60))
WHY=""
until arena_shown; do
  alive
  [ "$SECONDS" -lt "$DEADLINE" ] || fail "$WHY, still after 60 s"
  sleep 0.3
done

# "New fight!" is the first item of the menu bar.
xdotool mousemove --sync $((X + 30)) $((Y + MENU_H / 2)) click 1
START=$(date +%s%N)
ms() { echo $(( ($(date +%s%N) - START) / 1000000 )); }

# Red text pixels of the countdown rectangle: their bounding box tells one
# text from the other ("Ready" is the wider one).
red_box() {
  convert "$WORK/$1.png" -crop 200x40+200+80 +repage -fill black -fuzz 10% +opaque 'rgb(255,0,0)' \
    -format '%@' info: 2>/dev/null
}
SEQ=""
LAST=""
TEXTS=()
PREV_T0=0
GAP=0  # from the start of the last shot with a text to the end of the first without
note() {  # shot, when it began and ended
  local BOX
  BOX=$(red_box "$1")
  case "$BOX" in ""|0x0*) BOX=none ;; esac
  if [ "$BOX" != "$LAST" ]; then
    SEQ="$SEQ $BOX@${2}ms"
    [ "$BOX" = none ] && GAP=$(($3 - PREV_T0))
    if [ "$BOX" != none ]; then
      TEXTS+=("$BOX")
      cp "$WORK/$1.png" "$WORK/text${#TEXTS[@]}.png"
    fi
    LAST=$BOX
  fi
  PREV_T0=$2
}
# Once the fight is on, blood may be red too: the first shot without a text
# after one ends the countdown.
counted() { [ "$LAST" = none ] && [ "${#TEXTS[@]}" -gt 0 ]; }

# "GO!!!" is up for only 450 ms: shots are taken as fast as they come and
# read afterwards; a program that lags behind is then followed shot by shot.
N=0
SHOTS=()
while [ "$(ms)" -lt 6000 ]; do
  N=$((N + 1))
  T0=$(ms)
  shot "count$N" && SHOTS+=("count$N@$T0@$(ms)")
done
for S in "${SHOTS[@]}"; do
  IFS=@ read -r NAME T0 T1 <<<"$S"
  note "$NAME" "$T0" "$T1"
  counted && break
done
while ! counted; do
  alive
  T0=$(ms)
  [ "$T0" -lt 30000 ] || break
  N=$((N + 1))
  shot "count$N" && note "count$N" "$T0" "$(ms)"
done
echo "countdown on screen (red box@time):$SEQ"
[ "$LAST" = none ] || fail "a text is still shown after the countdown:$SEQ"
if [ "${#TEXTS[@]}" -eq 1 ] && [ "$GAP" -ge 400 ]; then
  # Shots this far apart can miss the 450 ms of "GO!!!" on an overloaded
  # machine; closer ones cannot.
  echo "GO!!! not checked: the shots around it were $GAP ms apart"
  mv "$WORK/text1.png" "$WORK/ready.png"
else
  [ "${#TEXTS[@]}" -eq 2 ] || fail "expected two texts, Ready and then GO!!!:$SEQ"
  READY_W=${TEXTS[0]%%x*}
  GO_W=${TEXTS[1]%%x*}
  [ "$READY_W" -gt "$GO_W" ] || fail "the first text is not the wider Ready:$SEQ"
  mv "$WORK/text1.png" "$WORK/ready.png"
  mv "$WORK/text2.png" "$WORK/go.png"
fi
alive
keep_shots arena ready go
close_through_exit "$WORK/out.txt"
echo "PASS"
