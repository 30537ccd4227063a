#!/bin/bash
# The real program under a file-size limit of 50 bytes (prlimit --fsize=50),
# with no "options.dat": writing the 100 bytes of the defaults fails, and the
# program must go on as it does on a full disk (the limit's signal would
# otherwise kill it before its window shows): its window shows, no file or
# temporary file is left, and "Exit" ends it with status 0.
# Usage: file_size_limit.sh <path to zembrat>
set -u

if [ "${1:-}" != "--inner" ]; then
  BIN=$(readlink -f "$1")
  exec timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inner "$BIN"
fi
BIN=$2
. "$(dirname "$0")/lib/common.sh"
RUN=$WORK/run
mkdir -p "$RUN"
cd "$RUN" || exit 1

# The output goes through a pipe: the limit holds for the files the program
# writes, and a log file would be one of them.
ALSOFT_DRIVERS=null prlimit --fsize=50 "$BIN" > >(cat >out.txt) 2>&1 &
PID=$!

# As alive, with the status the program ended with (153 is SIGXFSZ's).
running() {
  kill -0 "$PID" 2>/dev/null && return
  wait "$PID"
  local STATUS=$?
  PID=""
  fail "the program ended with status $STATUS: $(cat out.txt 2>/dev/null)"
}

DEADLINE=$((SECONDS + 60))
WIN=""
while [ -z "$WIN" ]; do
  running
  [ "$SECONDS" -lt "$DEADLINE" ] || fail "no window named Zembrat within 60 s"
  WIN=$(xdotool search --onlyvisible --name '^Zembrat$' 2>/dev/null | head -1)
  [ -n "$WIN" ] || sleep 0.2
done
echo "window shown under a 50-byte file-size limit"
# Frames run for a while; the program is still there.
sleep 1
running

LEFT=$(ls -A -I out.txt)
[ -z "$LEFT" ] || fail "files left in the program's folder: $LEFT"
close_through_exit out.txt
LEFT=$(ls -A -I out.txt)
[ -z "$LEFT" ] || fail "files left in the program's folder after Exit: $LEFT"
echo "PASS"
