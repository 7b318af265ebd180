#!/usr/bin/env bash
# The keyboard tests once under a real X server (Xvfb, the xcb platform), where focus and
# key events take the way a desktop gives them. -a picks a free display, so parallel runs
# never share one.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build"
if [ ! -x "$build/tests/tst_keyboard" ]; then
    LOMVIDA_TEST_TOOLS=1 "$root/tools/setup.sh" "$build" -DLOMVIDA_WERROR=ON -DLOMVIDA_TESTS=ON
fi
cd "$build"
for test in tst_keyboard tst_accessibility; do
    [ -x "tests/$test" ] || continue
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1920x1200x24" "tests/$test"
done
