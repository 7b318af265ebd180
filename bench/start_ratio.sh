#!/usr/bin/env bash
# The program's start beside a bare Qt window of the same shape: whole process, offscreen,
# start to drawn window and end. Prints the medians of CPU time (user + system) and peak
# memory of each, and the program's ratios to the bare window.
# Usage: bench/start_ratio.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-9}"
cmake --build "$build" --target lomvida bare_window >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A copy of the program keeps its data beside itself, inside the temporary folder.
mkdir -p "$work/bin" "$work/home"
cp "$build/bin/lomvida" "$work/bin/lomvida"
# Its modules where it looks for them, though a start opens none.
[ -d "$build/lib" ] && cp -r "$build/lib" "$work/lib"
bare="$(find "$build/bench" -name bare_window -type f | head -n 1)"

run() { # command... -> "cpu_seconds peak_kb"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" \
        QT_QPA_PLATFORM=offscreen LOMVIDA_QUIT_WHEN_DRAWN=1 \
        /usr/bin/time -f "TIME %U %S %M" "$@" 2>&1 >/dev/null \
        | awk '/^TIME/ { printf "%.3f %d\n", $2 + $3, $4 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The first start creates the data folder, the first user and the database; measured are
# the starts after it, as a user meets them every day.
run "$work/bin/lomvida" >/dev/null
: >"$work/program" ; : >"$work/bare"
for _ in $(seq "$runs"); do
    run "$work/bin/lomvida" >>"$work/program"
    run "$bare" >>"$work/bare"
done
p_cpu=$(cut -d' ' -f1 "$work/program" | median); p_mem=$(cut -d' ' -f2 "$work/program" | median)
b_cpu=$(cut -d' ' -f1 "$work/bare" | median); b_mem=$(cut -d' ' -f2 "$work/bare" | median)
printf 'runs: %d each\n' "$runs"
printf 'bare window: CPU %.3f s, peak memory %d KB\n' "$b_cpu" "$b_mem"
printf 'Lomvida:     CPU %.3f s, peak memory %d KB\n' "$p_cpu" "$p_mem"
awk -v pc="$p_cpu" -v bc="$b_cpu" -v pm="$p_mem" -v bm="$b_mem" \
    'BEGIN { printf "ratios: CPU %.2fx, peak memory %.2fx\n", pc / bc, pm / bm }'
