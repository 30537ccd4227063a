#!/usr/bin/env bash
# Builds the game as it ships and starts it. The settings file options.dat and
# a saved phases.pos are kept in run/ at the top of the checkout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j"$(nproc)" --target zembrat

mkdir -p "$root/run"
cd "$root/run"
exec "$root/build/zembrat" "$@"
