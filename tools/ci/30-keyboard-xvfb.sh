#!/usr/bin/env bash
# The keyboard tests once under a real X server (Xvfb, the xcb platform), where focus and
# key events take the way a desktop gives them. -a picks a free display, so parallel runs
# never share one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build"
if [ ! -x "$build/tests/tst_keyboard" ]; then
    echo "build/tests/tst_keyboard is missing: run tools/test.sh first"
    exit 1
fi
# The tests are built with the sanitizers (tools/test.sh ran them with leak detection on);
# the X libraries keep memory of their own to the end, which is no leak of ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
cd "$build"
for test in tst_keyboard tst_accessibility; do
    [ -x "tests/$test" ] || continue
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1920x1200x24" "tests/$test"
done
