#!/bin/bash
# The real program under Xvfb with no window manager, which hands nobody the
# focus back: after the new-phase dialog and a message box close, the main
# window has the keyboard focus; after the colour chooser closes (Enter, Esc),
# the options dialog has it; and right after the options dialog closes
# (Cancel, Apply), with no click on the main window, a player's key reaches
# the game while the pointer is away from it.
# Usage: dialogs.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
# Every wait polls against a deadline: a sanitizer build on a loaded machine
# is several times slower, and no fixed pause would fit both.
set -u
. "$(dirname "$0")/lib/common.sh"
cd "$WORK" || exit 1
# Both players human, so nothing but the keys moves them.
human_settings options.dat
start_program
sleep 1
CLIENT_Y=$((Y + MENU_H))

menu() { xdotool mousemove --sync $((X + $1)) $((Y + MENU_H / 2)) click 1; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }

# Waits for the focus to come to window $2 (the main window unless given)
# after $1.
focus_back() {
  local DEADLINE=$((SECONDS + 10)) F TO=${2:-$WIN}
  while :; do
    alive
    F=$(xdotool getwindowfocus 2>/dev/null)
    [ "$F" = "$TO" ] && { echo "focus back on window $TO after $1"; return 0; }
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "after $1 the focus is on window $F, not on window $TO"
    sleep 0.2
  done
}

# A modal dialog named $1, other than window $2 (the main window unless
# given): sets DLG, and DX and DY, its client area's corner.
dialog() {
  DLG=$(window_named "$1" "${2:-$WIN}") || fail "no dialog named $1"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$DLG" | sed 's/^X=/DX=/; s/^Y=/DY=/')"
}

# The menu items, by their place on the menu bar.
OPTIONS=130 EDITOR=312 GAME=361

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

# Left edge of player 1's figure, from its green pixels below the health bars.
player1_left() {
  shot "$1"
  local BOX
  BOX=$(colour_box "$1" "$GREEN")
  BOX=${BOX#*+}
  echo "${BOX%%+*}"
}

# The pointer leaves the window, key $1 is held for a second, and player 1
# must have walked by more than 20 pixels, to the left for $2 -1, to the right
# for +1; $3 says after what.
walks() {
  xdotool mousemove --sync 1000 740
  local BEFORE AFTER
  BEFORE=$(player1_left "before_$1")
  xdotool keydown "$1"
  sleep 1
  xdotool keyup "$1"
  sleep 0.3
  AFTER=$(player1_left "after_$1")
  echo "after $3, $1 took player 1's figure from x $BEFORE to x $AFTER"
  case "$BEFORE$AFTER" in ''|*[!0-9]*) fail "player 1's figure not found after $3 ($BEFORE, $AFTER)" ;; esac
  [ $(((AFTER - BEFORE) * $2)) -gt 20 ] || fail "after $3 the $1 key did not move player 1"
}

new_fight

# The colour chooser on player 1's swatch, closed by Enter (OK) and by Esc;
# Cancel then brings back the file's colour.
menu $OPTIONS
dialog '^Options$'
OPTIONS_DLG=$DLG OPTIONS_X=$DX OPTIONS_Y=$DY
for KEY in Return Escape; do
  click $((OPTIONS_X + 364)) $((OPTIONS_Y + 108))
  dialog '^Select Colou?r$' "$OPTIONS_DLG"
  xdotool key "$KEY"
  focus_back "the colour chooser, $KEY" "$OPTIONS_DLG"
done
click $((OPTIONS_X + 125)) $((OPTIONS_Y + 264))   # Cancel
focus_back "Options, Cancel"
walks Left -1 "Options, Cancel"

menu $OPTIONS
dialog '^Options$'
click $((DX + 45)) $((DY + 264))    # Apply
focus_back "Options, Apply"
walks Right 1 "Options, Apply"

alive
keep_shots
close_through_exit "$WORK/out.txt"
echo "PASS"
