#!/bin/bash
# The real program under Xvfb, with its settings file:
# 1. With no "options.dat" the program writes the default file, and after
#    "New fight!" the two computer players fight: a health bar shrinks.
# 2. With a file that makes both players human, key events sent to the window
#    make player 1 walk up to player 2 and punch it.
# Usage: fight.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
# Every wait polls against a deadline: a sanitizer build on a loaded machine
# is several times slower, and no fixed pause would fit both.
set -u

if [ "${1:-}" != "--inner" ]; then
  BIN=$(readlink -f "$1")
  exec timeout 280 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner "$BIN"
fi
BIN=$2
. "$(dirname "$0")/lib/common.sh"

# Starts the program in directory $1, finds its window and arena, and waits
# until both health bars are drawn full.
start() {
  cd "$1" || fail "no directory $1"
  ALSOFT_DRIVERS=null "$BIN" >"$1/out.txt" 2>&1 &
  PID=$!
  local DEADLINE=$((SECONDS + 60))
  WIN=""
  while [ -z "$WIN" ]; do
    alive
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "no window named Zembrat within 60 s"
    WIN=$(xdotool search --onlyvisible --name '^Zembrat$' 2>/dev/null | head -1)
    [ -n "$WIN" ] || sleep 0.2
  done
  DEADLINE=$((SECONDS + 60))
  FULL1=0 FULL2=0
  until [ "$FULL1" -gt 1500 ] && [ "$FULL2" -gt 1500 ]; do
    alive
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "no full health bars within 60 s ($FULL1, $FULL2)"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null)"   # X Y WIDTH HEIGHT
    MENU_H=$((HEIGHT - 348))
    ARENA_X=$((X + 12))
    ARENA_Y=$((Y + MENU_H + 12))
    shot bars || continue
    FULL1=$(count_colour bars $BAR1 "$GREEN")
    FULL2=$(count_colour bars $BAR2 "$BLUE")
  done
}

# Ends the program started in the current directory through "Exit".
stop() { close_through_exit "$PWD/out.txt"; }

shot() { import -window root -crop "600x250+$ARENA_X+$ARENA_Y" +repage "$WORK/$1.png"; }

# Pixels of region $2 of shot $1 within a few percent of colour $3.
count_colour() {
  local N
  N=$(convert "$WORK/$1.png" -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" \
    -fill white -opaque "$3" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  case "$N" in ''|*[!0-9]*) echo 0 ;; *) echo "$N" ;; esac
}

GREEN='rgb(0,128,0)'
BLUE='rgb(0,0,255)'
BAR1=130x13+10+20
BAR2=130x13+460+20

# Bounding box WxH+X+Y of the pixels of colour $2 in shot $1, below the bars.
colour_box() {
  convert "$WORK/$1.png" -crop 600x200+0+50 +repage -fuzz 12% -fill black +opaque "$2" \
    -format '%@' info: 2>/dev/null
}

# "New fight!" is the first item of the menu bar; the fight is on once the
# countdown's red text has come and gone.
new_fight() {
  xdotool mousemove --sync $((X + 30)) $((Y + MENU_H / 2)) click 1
  local DEADLINE=$((SECONDS + 30)) SEEN="" RED
  while :; do
    alive
    if [ "$SECONDS" -ge "$DEADLINE" ]; then
      [ -n "$SEEN" ] && fail "the countdown did not end within 30 s"
      fail "no countdown within 30 s"
    fi
    shot countdown || continue
    RED=$(count_colour countdown 200x40+200+80 'rgb(255,0,0)')
    if [ "$RED" -gt 30 ]; then
      SEEN=1
    elif [ -n "$SEEN" ] && [ "$RED" -lt 5 ]; then
      break
    fi
  done
  xdotool mousemove --sync $((ARENA_X + 300)) $((ARENA_Y + 20))
}


# --- 1. First start: the default file, two computer players fighting.
mkdir "$WORK/first"
start "$WORK/first"
[ -f options.dat ] || fail "no options.dat written at the first start"
ONES=$(printf '0100%.0s' $(seq 10))
KEYS="250027002800260041005300200044004600${ONES}4f005000db00dd004b004c004d00ba00de00${ONES}"
COLOURS="00800000""0000ff00"
SKILLS="00000000""00000000"
WANT="${KEYS}${COLOURS}01000000""01000000${SKILLS}"
GOT=$(od -An -v -tx1 options.dat | tr -d ' \n')
[ "$GOT" = "$WANT" ] || fail "options.dat is not the default file: $GOT"

new_fight
shot fight0
FULL1=$(count_colour fight0 $BAR1 "$GREEN")
FULL2=$(count_colour fight0 $BAR2 "$BLUE")
echo "bars at the start of the fight: player 1 $FULL1, player 2 $FULL2 pixels"
[ "$FULL1" -gt 1500 ] && [ "$FULL2" -gt 1500 ] || fail "no full health bars at the start ($FULL1, $FULL2)"
SHRUNK=""
DEADLINE=$((SECONDS + 60))
I=0
while [ "$SECONDS" -lt "$DEADLINE" ]; do
  sleep 1
  I=$((I + 1))
  shot "fight$I"
  N1=$(count_colour "fight$I" $BAR1 "$GREEN")
  N2=$(count_colour "fight$I" $BAR2 "$BLUE")
  # One point of health is more than one pixel of the bar's 13 rows.
  if [ "$N1" -lt $((FULL1 - 13)) ] || [ "$N2" -lt $((FULL2 - 13)) ]; then
    SHRUNK="after shot ${I}: player 1 $N1, player 2 $N2 pixels"
    cp "$WORK/fight$I.png" "$WORK/shrunk.png"
    break
  fi
done
[ -n "$SHRUNK" ] || fail "no health bar shrank within 60 s of fighting"
echo "a health bar shrank $SHRUNK"
alive
stop

# --- 2. Both players human: keys walk and punch player 1.
mkdir "$WORK/human"
# The default file with both types set to Human (0).
HUMAN="${KEYS}${COLOURS}00000000""00000000${SKILLS}"
printf "$(printf '%s' "$HUMAN" | sed 's/../\\x&/g')" >"$WORK/human/options.dat"
[ "$(stat -c %s "$WORK/human/options.dat")" -eq 100 ] || fail "could not build the settings file"
start "$WORK/human"
new_fight
shot still
BOX0=$(colour_box still "$GREEN")
echo "player 1 standing: $BOX0"
LEFT0=${BOX0#*+}; LEFT0=${LEFT0%%+*}

# Walk toward player 2: Right arrow, held for a second.
xdotool keydown Right
sleep 1
xdotool keyup Right
DEADLINE=$((SECONDS + 15))
LEFT1=$LEFT0
BOX1=""
until [ "$LEFT1" -gt $((LEFT0 + 10)) ]; do
  alive
  [ "$SECONDS" -lt "$DEADLINE" ] || fail "player 1 did not walk ($BOX0 -> $BOX1)"
  sleep 0.2
  shot walked || continue
  BOX1=$(colour_box walked "$GREEN")
  LEFT1=${BOX1#*+}; LEFT1=${LEFT1%%+*}
  case "$LEFT1" in ''|*[!0-9]*) LEFT1=$LEFT0 ;; esac
done
echo "player 1 after walking right: $BOX1"

# Punch: "A", three times; the blows land on the standing player 2, whose
# bar shows it.
HEALTH2=$(count_colour walked $BAR2 "$BLUE")
for I in 1 2 3; do
  xdotool keydown a
  sleep 0.3
  xdotool keyup a
  sleep 0.3
done
DEADLINE=$((SECONDS + 15))
AFTER2=$HEALTH2
until [ "$AFTER2" -lt $((HEALTH2 - 13)) ]; do
  alive
  [ "$SECONDS" -lt "$DEADLINE" ] || fail "player 1's punches did not land ($HEALTH2 -> $AFTER2)"
  sleep 0.2
  shot punched || continue
  AFTER2=$(count_colour punched $BAR2 "$BLUE")
done
echo "player 2's bar: $HEALTH2 pixels before the punches, $AFTER2 after"
alive
stop

if [ -n "${ZEMBRAT_E2E_SHOTS:-}" ]; then
  mkdir -p "$ZEMBRAT_E2E_SHOTS"
  cp "$WORK"/fight0.png "$WORK"/shrunk.png "$WORK"/still.png "$WORK"/walked.png "$WORK"/punched.png "$ZEMBRAT_E2E_SHOTS"/ 2>/dev/null
fi
echo "PASS"
