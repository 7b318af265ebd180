#!/usr/bin/env bash
# The program's start beside a bare Qt window of the same shape: whole process, offscreen,
# start to drawn window and end. Prints the medians of CPU time (user + system) and peak
# memory of each, and the program's ratios to the bare window.
# Usage: bench/start_ratio.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-run}"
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
    # The child's own resource use, to the microsecond (/usr/bin/time counts in 10 ms steps).
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" \
        QT_QPA_PLATFORM=offscreen LOMVIDA_QUIT_WHEN_DRAWN=1 \
        /usr/bin/python3 -c '
import os, sys
# Spawned, not forked: a forked copy of Python would add its own pages to the child.
null = [(os.POSIX_SPAWN_OPEN, fd, os.devnull, os.O_WRONLY, 0) for fd in (1, 2)]
pid = os.posix_spawn(sys.argv[1], sys.argv[1:], os.environ, file_actions=null)
_, _, use = os.wait4(pid, 0)
print("%.4f %d" % (use.ru_utime + use.ru_stime, use.ru_maxrss))' "$@"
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
printf 'bare window: CPU %.4f s, peak memory %d KB\n' "$b_cpu" "$b_mem"
printf 'Lomvida:     CPU %.4f s, peak memory %d KB\n' "$p_cpu" "$p_mem"
awk -v pc="$p_cpu" -v bc="$b_cpu" -v pm="$p_mem" -v bm="$b_mem" \
    'BEGIN { printf "ratios: CPU %.2fx, peak memory %.2fx\n", pc / bc, pm / bm }'
