#!/bin/bash
# The real program under Xvfb with the X server's key auto-repeat on (after
# 660 ms, every 40 ms) and every core busy: player 1 holds Crouch (Down) for
# a few seconds, several times, and stays crouched from the key's press to
# its release; after each release it stands up.
# Usage: held_keys.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
# Every wait polls against a deadline: a sanitizer build on a loaded machine
# is several times slower, and no fixed pause would fit both.
set -u
E2E_SERVER="r -ar1 660 -ar2 40"
. "$(dirname "$0")/lib/common.sh"
cd "$WORK" || exit 1
# Both players human: player 2 stands still.
human_settings options.dat
start_program
new_fight
xdotool mousemove --sync 1000 740

# Holds, and how long each goes on once the figure is down.
HOLDS=6
HOLD_MS=2500

# Player 1's part of the arena: the top of its green pixels there, for every
# shot named $1 (a pattern), one a line.
P1_REGION="140x150+$((ARENA_X + 195))+$((ARENA_Y + 100))"
tops() {
  convert "$WORK"/$1.png -fuzz 12% -fill black +opaque "$GREEN" -format '%@\n' info: 2>/dev/null |
    sed 's/.*+//'
}
p1_shot() { import -window root -crop "$P1_REGION" +repage "$WORK/$1.png"; }

# Waits, shot by shot, until player 1's top (TOP) compares to $2 by $1, to
# $3.
until_top() {
  local DEADLINE=$((SECONDS + 20))
  while :; do
    alive
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "player 1 did not $3 within 20 s (top $TOP)"
    p1_shot wait && TOP=$(tops wait) && [ "${TOP:-0}" "$1" "$2" ] && return 0
  done
}

TOP=""
until_top -gt 0 "show"
STANDING=$TOP
echo "player 1 standing: top at $STANDING"

# One busy loop per core, for the holds.
for _ in $(seq "$(nproc)"); do
  ( while :; do :; done ) &
  BUSY+=($!)
done

ms() { echo $((($(date +%s%N) - $1) / 1000000)); }
for H in $(seq $HOLDS); do
  xdotool keydown Down
  # Crouched: the head is 31 pixels lower.
  until_top -ge $((STANDING + 25)) "crouch in hold $H"
  SINCE=$(date +%s%N)
  cp "$WORK/wait.png" "$WORK/crouched$H.png"
  # As many shots as come until the key goes up: import takes ten at a time.
  N=0
  while [ "$(ms "$SINCE")" -lt $HOLD_MS ]; do
    N=$((N + 1))
    import -snaps 10 -window root -crop "$P1_REGION" +repage "$WORK/hold${H}_$(printf %03d $N)_%02d.png"
  done
  xdotool keyup Down
  until_top -le $((STANDING + 2)) "stand up after hold $H"
done
kill "${BUSY[@]}"
wait "${BUSY[@]}" 2>/dev/null
BUSY=()

FAULTS=""
for H in $(seq $HOLDS); do
  CROUCHED=$(tops "crouched$H")
  COUNT=0 UP=0 HIGHEST=$CROUCHED
  for T in $(tops "hold${H}_*"); do
    COUNT=$((COUNT + 1))
    [ "$T" -lt "$HIGHEST" ] && HIGHEST=$T
    [ "$T" -lt $((CROUCHED - 6)) ] && UP=$((UP + 1))
  done
  echo "hold $H: $COUNT shots, $UP of them not crouched (top $CROUCHED crouched, highest $HIGHEST)"
  [ "$COUNT" -ge 10 ] || FAULTS="$FAULTS; hold $H had only $COUNT shots"
  [ "$UP" -eq 0 ] || FAULTS="$FAULTS; player 1 rose in hold $H with Down held"
done
[ -z "$FAULTS" ] || fail "${FAULTS#; }"
alive
keep_shots crouched1
close_through_exit "$WORK/out.txt"
echo "PASS"
