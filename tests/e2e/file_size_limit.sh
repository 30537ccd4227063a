#!/bin/bash
# The real program under a file-size limit of 50 bytes (prlimit --fsize=50),
# with no "options.dat": writing the 100 bytes of the defaults fails, and the
# program must go on as it does on a full disk (the limit's signal would
# otherwise kill it before its window shows): its window shows, no file or
# temporary file is left, and "Exit" ends it with status 0.
# Usage: file_size_limit.sh <path to zembrat>
set -u

. "$(dirname "$0")/lib/common.sh"
RUN=$WORK/run
mkdir -p "$RUN"
cd "$RUN" || exit 1

# The output goes through a pipe: the limit holds for the files the program
# writes, and a log file would be one of them.
ALSOFT_DRIVERS=null prlimit --fsize=50 "$BIN" > >(cat >out.txt) 2>&1 &
PID=$!

WIN=$(window_named '^Zembrat$') || { alive; fail "no window named Zembrat within 60 s"; }
echo "window shown under a 50-byte file-size limit"
# Frames run for a while; the program is still there.
sleep 1
alive

LEFT=$(ls -A -I out.txt)
[ -z "$LEFT" ] || fail "files left in the program's folder: $LEFT"
close_through_exit out.txt
LEFT=$(ls -A -I out.txt)
[ -z "$LEFT" ] || fail "files left in the program's folder after Exit: $LEFT"
echo "PASS"
