#!/usr/bin/env bash
# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer on the readers of files the
# program takes from the disk. A separate clang build (warnings are no errors there) of the
# core, rules and platform libraries; each target first runs every kept finding, then fuzzes
# for LOMVIDA_FUZZ_SECONDS (60) from its seeds and what earlier runs here added to them. A new
# finding is saved beside the kept ones in tests/fuzz/regressions/<target>/ and fails the
# check: fix the fault and commit the file. Targets run side by side, one per processor.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build-fuzz"
seconds="${LOMVIDA_FUZZ_SECONDS:-60}"
targets=()
for src in "$root"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
done

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLOMVIDA_FUZZ=ON -DLOMVIDA_TESTS=OFF -DLOMVIDA_BENCH=OFF -DLOMVIDA_WERROR=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One target: its kept findings, then fuzzing; prints its report, fails on a finding.
fuzz_target() {
    local target="$1"
    local short="${target#fuzz_}"
    local binary="$build/tests/fuzz/$target"
    local seeds="$root/tests/fuzz/corpus/$short"
    local kept="$root/tests/fuzz/regressions/$short"
    # New inputs stay in the build folder: later runs here start where this one ended.
    local grown="$build/corpus/$short"
    local log="$build/$target.log"
    mkdir -p "$kept" "$grown"
    echo "== $target"
    local again=0
    for finding in "$kept"/*; do
        [ -f "$finding" ] || continue
        if ! "$binary" "$finding" >"$log" 2>&1; then
            tail -n 60 "$log"
            echo "$target: the kept finding ${finding#"$root"/} fails again"
            echo "replay: $binary $finding"
            again=1
        fi
    done
    [ $again -eq 0 ] || return 1
    local start=$SECONDS
    if ! "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$kept/" "$grown" "$seeds" >"$log" 2>&1; then
        tail -n 60 "$log"
        local finding
        finding="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
        if [ -n "$finding" ]; then
            echo "$target: new finding ${finding#"$root"/}"
            echo "replay: $binary $finding"
            echo "fix the fault and commit the file; it runs first from then on"
        else
            echo "$target: the fuzzer stopped without a finding; its log is $log"
        fi
        return 1
    fi
    local runs added
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    added="$(sed -n 's/^stat::new_units_added: *//p' "$log")"
    echo "$target: $runs runs in $((SECONDS - start)) s, $added new inputs, no finding"
}

# As many targets at once as there are processors; the reports follow in name order.
parallel="$(nproc)"
pids=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    fuzz_target "$target" >"$build/$target.report" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "$build/${targets[$i]}.report"
done
exit $status
