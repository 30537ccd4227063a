# Sourced by the end-to-end scripts once they run inside Xvfb: a work folder
# removed at the end, the program (PID) ended if a check fails before it is
# closed, fail and alive. The program's output goes to out.txt in the folder
# it was started from, which is the current folder of the script.
. "$(dirname "${BASH_SOURCE[0]}")/exit.sh"
WORK=$(mktemp -d)
PID=""
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$WORK/failed.png" 2>/dev/null
  if [ -n "${ZEMBRAT_E2E_SHOTS:-}" ]; then mkdir -p "$ZEMBRAT_E2E_SHOTS"; cp "$WORK"/*.png "$ZEMBRAT_E2E_SHOTS"/ 2>/dev/null; fi
  exit 1
}

alive() { kill -0 "$PID" 2>/dev/null || fail "the program ended: $(cat out.txt 2>/dev/null)"; }
