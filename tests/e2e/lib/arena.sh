# Sourced by the end-to-end scripts that watch a fight in the arena, after
# common.sh: starting the program in a folder, screenshots of the arena and
# their colours, the health bars and "New fight!" with its countdown.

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
  # Kept when the window is gone: the next alive says why.
  X=0 Y=0 WIDTH=0 HEIGHT=0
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
