#!/usr/bin/env bash
# Builds and runs every test twice: once as the game ships (build/), once with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Any test
# failure or sanitizer finding fails the run. Benchmarks are built, not run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

bash "$root/tools/setup.sh"

# Tests never use the desktop's display or sound: CTest runs the headless and
# widget tests on the offscreen platform, and the end-to-end tests start their
# own Xvfb (so the platform must not be forced to offscreen here).
unset DISPLAY QT_QPA_PLATFORM
export ALSOFT_DRIVERS=null
# Qt wants a private runtime directory; a fresh one per run keeps it quiet.
if [[ -z "${XDG_RUNTIME_DIR:-}" || ! -d "$XDG_RUNTIME_DIR" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

run_suite() {
  local dir=$1
  shift
  echo "=== $(basename "$dir"): configure and build"
  cmake -S "$root" -B "$dir" "$@"
  cmake --build "$dir" -j"$jobs"
  echo "=== $(basename "$dir"): tests"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" --timeout 600
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=Release -DZEMBRAT_SANITIZE=OFF -DZEMBRAT_BENCH=ON

# Set before building too: the asset generators run sanitized at build time.
# Every finding aborts with a non-zero status; leak suppressions cover only
# allocations inside system libraries (see tools/lsan.supp).
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:detect_odr_violation=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMBRAT_SANITIZE=ON -DZEMBRAT_BENCH=OFF

echo "=== all tests passed, plain and sanitized"
