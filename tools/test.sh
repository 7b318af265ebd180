#!/usr/bin/env bash
# Builds every test (installing what is missing) and runs them under the offscreen platform.
# With --sanitize the build uses AddressSanitizer and UndefinedBehaviorSanitizer; a leak
# fails the test that made it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
opts=(-DLOMVIDA_WERROR=ON -DLOMVIDA_TESTS=ON)
if [ "${1:-}" = "--sanitize" ]; then
    build="$root/build-sanitize"
    opts+=(-DLOMVIDA_SANITIZE=ON -DLOMVIDA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
LOMVIDA_TEST_TOOLS=1 "$root/tools/setup.sh" "$build" "${opts[@]}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
if [ "${1:-}" = "--sanitize" ]; then
    # The random walk through the main window runs long only here.
    export LOMVIDA_RANDOM_UI_ACTIONS="${LOMVIDA_RANDOM_UI_ACTIONS:-5000}"
    export LOMVIDA_RANDOM_UI_SECONDS="${LOMVIDA_RANDOM_UI_SECONDS:-170}"
fi
cd "$build"
ctest --output-on-failure -j2
