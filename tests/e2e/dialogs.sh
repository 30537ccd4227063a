#!/bin/bash
# The real program under Xvfb with no window manager, which hands nobody the
# focus back: after the options dialog (Cancel, Apply), the new-phase dialog
# and a message box close, the main window has the keyboard focus, and a
# player's key reaches the game while the pointer is away from it.
# Usage: dialogs.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
# Every wait polls against a deadline: a sanitizer build on a loaded machine
# is several times slower, and no fixed pause would fit both.
set -u

if [ "${1:-}" != "--inner" ]; then
  BIN=$(readlink -f "$1")
  exec timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner "$BIN"
fi
BIN=$2
. "$(dirname "$0")/lib/common.sh"
cd "$WORK" || exit 1

ALSOFT_DRIVERS=null "$BIN" >"$WORK/out.txt" 2>&1 &
PID=$!

# The first visible window named $1 other than $2, within 30 s.
window_named() {
  local DEADLINE=$((SECONDS + 30)) W
  while :; do
    alive
    for W in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [ "$W" != "${2:-}" ] && { echo "$W"; return 0; }
    done
    [ "$SECONDS" -lt "$DEADLINE" ] || return 1
    sleep 0.2
  done
}

WIN=$(window_named '^Zembrat$') || fail "no window named Zembrat within 30 s"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$WIN")"   # X Y WIDTH HEIGHT
MENU_H=$((HEIGHT - 348))
[ "$MENU_H" -gt 10 ] || fail "no menu bar above the client area (height $HEIGHT)"
CLIENT_Y=$((Y + MENU_H))

menu() { xdotool mousemove --sync $((X + $1)) $((Y + MENU_H / 2)) click 1; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }

# Waits for the focus to come back to the main window after $1.
focus_back() {
  local DEADLINE=$((SECONDS + 10)) F
  while :; do
    alive
    F=$(xdotool getwindowfocus 2>/dev/null)
    [ "$F" = "$WIN" ] && { echo "focus back on the main window after $1"; return 0; }
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "after $1 the focus is on window $F, not on the main window $WIN"
    sleep 0.2
  done
}

# A modal dialog named $1: sets DX and DY, its client area's corner.
dialog() {
  DLG=$(window_named "$1" "$WIN") || fail "no dialog named $1"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$DLG" | sed 's/^X=/DX=/; s/^Y=/DY=/')"
}

# The menu items, by their place on the menu bar.
OPTIONS=130 EDITOR=312 GAME=361 NEW_FIGHT=50

menu $OPTIONS
dialog '^Options$'
click $((DX + 125)) $((DY + 264))   # Cancel
focus_back "Options, Cancel"

# Both players become human, so nothing but the keys moves them, and Apply.
menu $OPTIONS
dialog '^Options$'
click $((DX + 276)) $((DY + 60))    # Human
click $((DX + 105)) $((DY + 16))    # the "Player 2" page
click $((DX + 276)) $((DY + 60))    # Human
click $((DX + 45)) $((DY + 264))    # Apply
focus_back "Options, Apply"

menu $EDITOR
sleep 0.5
click $((X + 20)) $((CLIENT_Y + 12))   # Create animation phase
dialog '^New phase options$'
click $((DX + 149)) $((DY + 132))   # Cancel
focus_back "the new-phase dialog, Cancel"

click $((X + 66)) $((CLIENT_Y + 12))   # Delete phase from library: a message
dialog '^Zembrat$'
xdotool key Return
focus_back "the message box"
menu $GAME

# Green pixels of player 1's figure below the health bars: their box.
green_box() {
  import -window root -crop "600x200+$((X + 12))+$((CLIENT_Y + 52))" +repage "$WORK/$1.png"
  convert "$WORK/$1.png" -fill black -fuzz 12% +opaque 'rgb(0,128,0)' -format '%@' info: 2>/dev/null
}
menu $NEW_FIGHT
xdotool mousemove --sync 1000 740   # the pointer leaves the window
sleep 3.5                           # the countdown
BEFORE=$(green_box before)
xdotool keydown Left
sleep 1
xdotool keyup Left
sleep 0.3
AFTER=$(green_box after)
LEFT_BEFORE=${BEFORE#*+}; LEFT_BEFORE=${LEFT_BEFORE%%+*}
LEFT_AFTER=${AFTER#*+}; LEFT_AFTER=${LEFT_AFTER%%+*}
echo "player 1's figure from x $LEFT_BEFORE to x $LEFT_AFTER"
case "$LEFT_BEFORE$LEFT_AFTER" in ''|*[!0-9]*) fail "player 1's figure not found ($BEFORE, $AFTER)" ;; esac
[ "$LEFT_AFTER" -lt $((LEFT_BEFORE - 20)) ] || fail "the Left key did not move player 1 ($BEFORE, then $AFTER)"
alive
if [ -n "${ZEMBRAT_E2E_SHOTS:-}" ]; then mkdir -p "$ZEMBRAT_E2E_SHOTS"; cp "$WORK"/*.png "$ZEMBRAT_E2E_SHOTS"/ 2>/dev/null; fi
close_through_exit "$WORK/out.txt"
echo "PASS"
