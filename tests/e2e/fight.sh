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
. "$(dirname "$0")/lib/arena.sh"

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
fight_until_a_bar_shrinks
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
