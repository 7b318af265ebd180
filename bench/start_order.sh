#!/usr/bin/env bash
# Writes src/app/start-order.txt anew: the program's own functions that a start runs (to a
# drawn main window of the first user, offscreen), as callgrind sees them. The link puts
# them first and side by side, so a start reads in only those pages of the program.
# Run it after larger changes of what the start does; a list that is out of date only costs
# a few more pages read (the link warns of nothing: missing names are skipped).
# Usage: bench/start_order.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-run}"
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)"; exit 1; }
cmake --build "$build" --target lomvida >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$build/bin/lomvida" "$work/bin/lomvida"
[ -d "$build/lib" ] && cp -r "$build/lib" "$work/lib"
run() {
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" \
        QT_QPA_PLATFORM=offscreen LOMVIDA_QUIT_WHEN_DRAWN=1 "$@" >/dev/null 2>&1
}
# The first start makes the user; the second is the one every day is like.
run "$work/bin/lomvida"
run valgrind --tool=callgrind --demangle=no --compress-strings=no \
    --callgrind-out-file="$work/start.callgrind" "$work/bin/lomvida"
awk -v program="$work/bin/lomvida" '
    /^ob=/ { ob = substr($0, 4) }
    # Functions without a name (an address) cannot be placed.
    /^fn=/ { if (ob == program && $0 !~ /^fn=0x/ && !seen[$0]++) print substr($0, 4) }
' "$work/start.callgrind" >"$root/src/app/start-order.txt"
echo "$(wc -l <"$root/src/app/start-order.txt") functions in src/app/start-order.txt"
