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
E2E_TIMEOUT=280
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/arena.sh"

# --- 1. First start: the default file, two computer players fighting.
mkdir "$WORK/first"
start "$WORK/first"
[ -f options.dat ] || fail "no options.dat written at the first start"
GOT=$(od -An -v -tx1 options.dat | tr -d ' \n')
[ "$GOT" = "$(settings_hex 1 1)" ] || fail "options.dat is not the default file: $GOT"

fight
fight_until_a_bar_shrinks
alive
stop

# --- 2. Both players human: keys walk and punch player 1.
mkdir "$WORK/human"
# The default file with both types set to Human (0).
human_settings "$WORK/human/options.dat"
start "$WORK/human"
fight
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

keep_shots fight0 shrunk still walked punched
echo "PASS"
