# Sourced by common.sh: closes the program the way a user does, through the
# menu's "Exit", so that everything it runs on the way out (a sanitizer's leak
# check among it) decides its exit status. Uses WIN, PID, WORK, fail and
# arena_geometry.

# x of the middle of the menu bar's last item, "Exit", within the window at
# X, Y, WIDTH wide: the last run of dark text pixels along the bar.
exit_item_x() {
  import -window root -crop "${WIDTH}x${MENU_H}+$X+$Y" +repage "$WORK/menubar.png" || return 1
  convert "$WORK/menubar.png" -colorspace gray -threshold 45% -negate -scale "${WIDTH}x1!" \
    -depth 8 txt:- 2>/dev/null |
    sed -nE 's/^([0-9]+),0: \( *([0-9.]+).*/\1 \2/p' |
    awk 'BEGIN { last = -1 }
         $2 > 0 { if (last < 0 || $1 - last > 8) first = $1; last = $1 }
         END { if (last >= 0) print int((first + last) / 2) }'
}

# Chooses "Exit" and waits for the program to end; any status but 0 fails,
# with the end of the program's output ($1).
close_through_exit() {
  local OUT=$1 EXIT_X STATUS DEADLINE
  arena_geometry
  EXIT_X=$(exit_item_x)
  [ -n "$EXIT_X" ] || fail "no Exit item in the menu bar"
  DEADLINE=$((SECONDS + 60))
  if [ "$EXIT_X" -lt $((WIDTH - 20)) ]; then
    xdotool mousemove --sync $((X + EXIT_X)) $((Y + MENU_H / 2)) click 1
  fi
  while kill -0 "$PID" 2>/dev/null; do
    [ "$SECONDS" -lt "$DEADLINE" ] || fail "the program was still running 60 s after Exit"
    if [ "$EXIT_X" -ge $((WIDTH - 20)) ]; then
      # Wide glyphs (the fallback's, without fonts) pushed "Exit" into the
      # bar's extension at its right end: it opens a list whose last entry
      # Up picks. Again until it takes, as the list may show late.
      xdotool mousemove --sync $((X + EXIT_X)) $((Y + MENU_H / 2)) click 1
      sleep 1
      xdotool key Up Return
      sleep 1
    fi
    sleep 0.2
  done
  wait "$PID"
  STATUS=$?
  PID=""
  [ "$STATUS" -eq 0 ] || fail "the program exited with status $STATUS after Exit:
$(tail -n 40 "$OUT")"
  echo "closed through Exit with status 0"
}
