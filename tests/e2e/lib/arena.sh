# Sourced by the end-to-end scripts that watch a fight in the arena, after
# common.sh: the start in a folder with both health bars drawn, "Exit", the
# fight with the pointer resting on the arena, and a fight until a bar shrinks.

BAR1=130x13+10+20
BAR2=130x13+460+20

# Starts the program in directory $1 and waits until both health bars are
# drawn full.
start() {
  cd "$1" || fail "no directory $1"
  start_program
  local DEADLINE=$((SECONDS + 60))
  FULL1=0 FULL2=0
  until [ "$FULL1" -gt 1500 ] && [ "$FULL2" -gt 1500 ]; do
    alive
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "no full health bars within 60 s ($FULL1, $FULL2)"
    sleep 0.3
    arena_geometry
    shot bars || continue
    FULL1=$(count_colour bars $BAR1 "$GREEN")
    FULL2=$(count_colour bars $BAR2 "$BLUE")
  done
}

# Ends the program started in the current directory through "Exit".
stop() { close_through_exit "$PWD/out.txt"; }

# The fight is on, and the pointer rests on the arena.
fight() {
  new_fight
  xdotool mousemove --sync $((ARENA_X + 300)) $((ARENA_Y + 20))
}

# Once the fight is on: both bars start full and one of them shrinks within
# 60 s; FULL1 and FULL2 are left at the full bars' pixels.
fight_until_a_bar_shrinks() {
  shot fight0
  FULL1=$(count_colour fight0 $BAR1 "$GREEN")
  FULL2=$(count_colour fight0 $BAR2 "$BLUE")
  echo "bars at the start of the fight: player 1 $FULL1, player 2 $FULL2 pixels"
  [ "$FULL1" -gt 1500 ] && [ "$FULL2" -gt 1500 ] || fail "no full health bars at the start ($FULL1, $FULL2)"
  local I N1 N2
  SHRUNK=""
  local DEADLINE=$((SECONDS + 60))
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
}
