#!/usr/bin/env bash
# Builds every test (installing what is missing) and runs them all under the offscreen
# platform, once, built with AddressSanitizer and UndefinedBehaviorSanitizer: a leak or an
# undefined operation fails the test that made it. The one instrumented build serves both
# purposes, so nothing is built and run twice. The program a user runs is built by
# tools/run.sh into build-run, without sanitizers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
if [ "${1:-}" = "--sanitize" ]; then
    shift # the tests are always built with the sanitizers now; the option is kept for habit
fi
# -O1 keeps the instrumented tests fast enough to run; -g1 keeps file and line in a report
# without the full debugging data, which costs a third of the build.
LOMVIDA_TEST_TOOLS=1 "$root/tools/setup.sh" "$build" -DLOMVIDA_WERROR=ON -DLOMVIDA_TESTS=ON \
    -DLOMVIDA_BENCH=OFF -DLOMVIDA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The random walk through the main window: 5000 actions, at most 170 s.
export LOMVIDA_RANDOM_UI_ACTIONS="${LOMVIDA_RANDOM_UI_ACTIONS:-5000}"
export LOMVIDA_RANDOM_UI_SECONDS="${LOMVIDA_RANDOM_UI_SECONDS:-170}"
cd "$build"
ctest --output-on-failure -j2 "$@"
