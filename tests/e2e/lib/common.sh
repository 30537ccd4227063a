# Sourced by every end-to-end script before anything else, with the script's
# own arguments. Run with the program's path, it runs the script again inside
# a fresh Xvfb and ends there: E2E_TIMEOUT (seconds, 240 unless set) bounds the
# whole run, E2E_SERVER adds options of the X server. Inside Xvfb it gives BIN
# (the program), a work folder WORK removed at the end, the program (PID) and
# busy loops (BUSY) ended if a check fails before they are, fail, alive, and
# the program's start, its window and its arena. The program's output goes to
# out.txt in the folder it was started from.
if [ "${1:-}" != "--inner" ]; then
  BIN=$(readlink -f "$1")
  exec timeout "${E2E_TIMEOUT:-240}" \
    xvfb-run -a -s "-screen 0 1024x768x24 ${E2E_SERVER:-}" bash "$0" --inner "$BIN"
fi
BIN=$2
. "$(dirname "${BASH_SOURCE[0]}")/exit.sh"
WORK=$(mktemp -d)
PID=""
BUSY=()
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; [ "${#BUSY[@]}" -gt 0 ] && kill "${BUSY[@]}" 2>/dev/null
      wait 2>/dev/null; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$WORK/failed.png" 2>/dev/null
  keep_shots
  exit 1
}

# ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots named (all by default).
keep_shots() {
  [ -n "${ZEMBRAT_E2E_SHOTS:-}" ] || return 0
  mkdir -p "$ZEMBRAT_E2E_SHOTS"
  local NAME
  for NAME in "${@:-*}"; do cp "$WORK"/$NAME.png "$ZEMBRAT_E2E_SHOTS"/ 2>/dev/null; done
}

# Fails with the program's exit status (153 is SIGXFSZ's) once it has ended.
alive() {
  kill -0 "$PID" 2>/dev/null && return
  local STATUS
  wait "$PID"
  STATUS=$?
  PID=""
  fail "the program ended with status $STATUS: $(cat out.txt 2>/dev/null)"
}

# The first visible window named $1 other than $2, within 60 s.
window_named() {
  local DEADLINE=$((SECONDS + 60)) W
  while :; do
    alive
    for W in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [ "$W" != "${2:-}" ] && { echo "$W"; return 0; }
    done
    [ "$SECONDS" -lt "$DEADLINE" ] || return 1
    sleep 0.2
  done
}

# Starts the program in the current folder, finds its window (PID, WIN) and
# waits until the window has its width and its menu bar (arena_geometry).
start_program() {
  ALSOFT_DRIVERS=null "$BIN" >out.txt 2>&1 &
  PID=$!
  WIN=$(window_named '^Zembrat$') || { alive; fail "no window named Zembrat within 60 s"; }
  local DEADLINE=$((SECONDS + 60))
  arena_geometry
  until [ "$WIDTH" -eq 623 ] && [ "$MENU_H" -gt 10 ]; do
    alive
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "the window is $WIDTH by $HEIGHT, still after 60 s"
    sleep 0.2
    arena_geometry
  done
}

# The window's place and size (X Y WIDTH HEIGHT), the menu bar's height above
# the 348-pixel client area, and the arena's corner on the screen.
arena_geometry() {
  X=0 Y=0 WIDTH=0 HEIGHT=0
  eval "$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null)"
  MENU_H=$((HEIGHT - 348))
  ARENA_X=$((X + 12))
  ARENA_Y=$((Y + MENU_H + 12))
}

# The arena on screen as $1.png.
shot() { import -window root -crop "600x250+$ARENA_X+$ARENA_Y" +repage "$WORK/$1.png"; }

# Pixels of region $2 of shot $1 within a few percent of colour $3.
count_colour() {
  local N
  N=$(convert "$WORK/$1.png" -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" \
    -fill white -opaque "$3" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null)
  case "$N" in ''|*[!0-9]*) echo 0 ;; *) echo "$N" ;; esac
}

# Bounding box WxH+X+Y of the pixels of colour $2 in shot $1, below the bars.
colour_box() {
  convert "$WORK/$1.png" -crop 600x200+0+50 +repage -fuzz 12% -fill black +opaque "$2" \
    -format '%@' info: 2>/dev/null
}

# The players' colours, as the default settings have them.
GREEN='rgb(0,128,0)'
BLUE='rgb(0,0,255)'

# "options.dat" as the defaults write it, in hex, with the players' types $1
# and $2 (1 for the computer, 0 for a human).
ONES=$(printf '0100%.0s' $(seq 10))
DEFAULT_KEYS="250027002800260041005300200044004600${ONES}4f005000db00dd004b004c004d00ba00de00${ONES}"
DEFAULT_COLOURS="00800000""0000ff00"
DEFAULT_SKILLS="00000000""00000000"
settings_hex() { printf '%s%s%02x000000%02x000000%s' "$DEFAULT_KEYS" "$DEFAULT_COLOURS" "$1" "$2" "$DEFAULT_SKILLS"; }

# Writes the settings file $1 with both players human.
human_settings() {
  printf "$(settings_hex 0 0 | sed 's/../\\x&/g')" >"$1"
  [ "$(stat -c %s "$1")" -eq 100 ] || fail "could not write the settings file $1"
}

# "New fight!", the first item of the menu bar; the fight is on once the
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
}
