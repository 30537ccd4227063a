#!/bin/bash
# The real program under Xvfb: its window shows the arena with both figures and
# their health bars; "New fight!" chosen through the menu shows "Ready" and then
# "GO!!!" on screen.
# Usage: smoke.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
set -u

if [ "${1:-}" != "--inner" ]; then
  BIN=$(readlink -f "$1")
  exec timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner "$BIN"
fi
BIN=$2
WORK=$(mktemp -d)
trap 'kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1

fail() {
  echo "FAIL: $*"
  if [ -n "${ZEMBRAT_E2E_SHOTS:-}" ]; then mkdir -p "$ZEMBRAT_E2E_SHOTS"; cp "$WORK"/*.png "$ZEMBRAT_E2E_SHOTS"/ 2>/dev/null; fi
  exit 1
}

ALSOFT_DRIVERS=null "$BIN" >"$WORK/out.txt" 2>&1 &
PID=$!

WIN=$(xdotool search --sync --onlyvisible --name '^Zembrat$' 2>/dev/null | head -1)
[ -n "$WIN" ] || fail "no window named Zembrat"
eval "$(xdotool getwindowgeometry --shell "$WIN")"   # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 623 ] || fail "window width $WIDTH, not 623"
MENU_H=$((HEIGHT - 348))
[ "$MENU_H" -gt 10 ] || fail "no menu bar above the 348-pixel client area (height $HEIGHT)"
ARENA_X=$((X + 12))
ARENA_Y=$((Y + MENU_H + 12))
sleep 1.5

shot() { import -window root -crop "600x250+$ARENA_X+$ARENA_Y" +repage "$WORK/$1.png"; }

# Pixels of a region of the arena that differ from the same region of $2.
differing() {  # shot reference geometry
  convert "$WORK/$1.png" -crop "$3" +repage "$WORK/region_a.png"
  convert "$2" -crop "$3" +repage "$WORK/region_b.png"
  compare -metric AE -fuzz 8% "$WORK/region_a.png" "$WORK/region_b.png" null: 2>&1 | cut -d' ' -f1
}

shot arena
BACKGROUND=$(dirname "$BIN")/assets/pictures/background.bmp
[ -f "$BACKGROUND" ] || fail "background picture not found at $BACKGROUND"
# The arena shows the background: the sky above the figures matches it.
SKY=$(differing arena "$BACKGROUND" 560x60+20+45)
[ "$SKY" -lt 200 ] || fail "the arena does not show the background ($SKY pixels differ in the sky)"
for REGION in 140x20+6+16 140x20+454+16; do
  N=$(differing arena "$BACKGROUND" "$REGION")
  [ "$N" -gt 300 ] || fail "no health bar at $REGION ($N pixels)"
done
for REGION in 70x140+230+103 70x140+300+103; do
  N=$(differing arena "$BACKGROUND" "$REGION")
  [ "$N" -gt 150 ] || fail "no figure at $REGION ($N pixels)"
done

# "New fight!" is the first item of the menu bar.
xdotool mousemove --sync $((X + 30)) $((Y + MENU_H / 2)) click 1
START=$(date +%s%N)

# Red text pixels of the countdown rectangle: their bounding box tells one
# text from the other ("Ready" is the wider one).
red_box() {
  convert "$WORK/$1.png" -crop 200x40+200+80 +repage -fill black -fuzz 10% +opaque 'rgb(255,0,0)' \
    -format '%@' info: 2>/dev/null
}
SEQ=""
LAST=""
TEXTS=()
I=0
while :; do
  NOW=$(( ($(date +%s%N) - START) / 1000000 ))
  [ "$NOW" -lt 4000 ] || break
  I=$((I + 1))
  shot "count$I"
  BOX=$(red_box "count$I")
  case "$BOX" in ""|0x0*) BOX=none ;; esac
  if [ "$BOX" != "$LAST" ]; then
    SEQ="$SEQ $BOX@${NOW}ms"
    if [ "$BOX" != none ]; then
      TEXTS+=("$BOX")
      cp "$WORK/count$I.png" "$WORK/text${#TEXTS[@]}.png"
    fi
    LAST=$BOX
  fi
  # Once the fight is on, blood may be red too.
  [ "$BOX" = none ] && [ "${#TEXTS[@]}" -gt 0 ] && break
done
echo "countdown on screen (red box@time):$SEQ"
[ "$LAST" = none ] || fail "a text is still shown after the countdown:$SEQ"
[ "${#TEXTS[@]}" -eq 2 ] || fail "expected two texts, Ready and then GO!!!:$SEQ"
READY_W=${TEXTS[0]%%x*}
GO_W=${TEXTS[1]%%x*}
[ "$READY_W" -gt "$GO_W" ] || fail "the first text is not the wider Ready:$SEQ"
mv "$WORK/text1.png" "$WORK/ready.png"
mv "$WORK/text2.png" "$WORK/go.png"
kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat "$WORK/out.txt")"
if [ -n "${ZEMBRAT_E2E_SHOTS:-}" ]; then mkdir -p "$ZEMBRAT_E2E_SHOTS"; cp "$WORK"/arena.png "$WORK"/ready.png "$WORK"/go.png "$ZEMBRAT_E2E_SHOTS"/; fi
echo "PASS"
