#!/bin/bash
# The real program under Xvfb on a machine without usable fonts (an empty
# font configuration): it starts, draws its players' labels and the
# countdown with the toolkit's fallback glyphs, and the two computer players
# fight, within the memory of a normal start.
# Usage: nofonts.sh <path to zembrat>   (ZEMBRAT_E2E_SHOTS=<dir> keeps the screenshots)
# Every wait polls against a deadline: a sanitizer build on a loaded machine
# is several times slower, and no fixed pause would fit both.
set -u

. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/arena.sh"

# A normal start peaks at some 50 MB, a sanitized one at some 370 MB; a
# picture sized from the fallback's metrics asked for 40 GB.
MAX_PEAK_KB=$((1024 * 1024))

echo '<fontconfig></fontconfig>' >"$WORK/fonts.conf"
export FONTCONFIG_FILE="$WORK/fonts.conf"
mkdir "$WORK/run"
start "$WORK/run"

# The labels above the bars are red text.
RED='rgb(255,0,0)'
for LABEL in 130x16+10+4 130x16+460+4; do
  N=$(count_colour bars $LABEL "$RED")
  echo "label at $LABEL: $N red pixels"
  [ "$N" -gt 40 ] || fail "no label drawn at $LABEL ($N red pixels)"
done

fight
fight_until_a_bar_shrinks
alive

PEAK_KB=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$PID/status")
echo "peak memory: ${PEAK_KB:-?} kB"
[ -n "$PEAK_KB" ] && [ "$PEAK_KB" -lt "$MAX_PEAK_KB" ] ||
  fail "the program peaked at ${PEAK_KB:-?} kB, a normal start takes far less"
if grep -E 'QPainter|out of memory' out.txt; then fail "the program reported the lines above"; fi

stop

if [ -n "${ZEMBRAT_E2E_SHOTS:-}" ]; then
  mkdir -p "$ZEMBRAT_E2E_SHOTS"
  cp "$WORK"/bars.png "$WORK"/countdown.png "$WORK"/shrunk.png "$ZEMBRAT_E2E_SHOTS"/ 2>/dev/null
fi
echo "PASS"
