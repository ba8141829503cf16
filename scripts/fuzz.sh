#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer under ASan and UBSan into build-sanitize/ and
# runs each for the given number of seconds (default 60), two at a time:
#   scripts/fuzz.sh [seconds] [target ...]      (targets: hex_file, reg_file, ...; default all)
# New inputs collect in build-sanitize/corpus/<target>/ (seeded from tests/fuzz/corpus/),
# inputs that crash, hang or break a target's property in build-sanitize/findings/<target>/.
# Prints each target's executions and coverage; exit status is 1 when any target failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$top/build-sanitize}
seconds=${1:-60}
shift || true
jobs=${FUZZ_JOBS:-2}
source "$top/scripts/lib/sanitize-build.sh"

"$top/scripts/deps.sh"
sanitize_build "$build" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in "$top"/tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

# fuzz_one <target>: its log in findings/<target>.log, its outcome in findings/<target>.status.
fuzz_one() {
    local t=$1
    local corpus=$build/corpus/$t
    local findings=$build/findings/$t
    mkdir -p "$corpus" "$findings"
    cp -n "$top/tests/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
    if "$build/tests/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
        >"$findings.log" 2>&1; then
        echo ok >"$findings.status"
    else
        echo failed >"$findings.status"
    fi
}

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
    rm -f "$build/findings/$t.status"
    fuzz_one "$t" &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

failed=()
for t in "${targets[@]}"; do
    log=$build/findings/$t.log
    if [ "$(cat "$build/findings/$t.status" 2>/dev/null)" = ok ]; then
        runs=$(grep -E 'stat::number_of_executed_units' "$log" | awk '{print $2}')
        done_line=$(grep -E '^#[0-9]+.*DONE' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*')
        printf '%-20s %10s runs  %s\n' "$t" "${runs:-?}" "$done_line"
    else
        failed+=("$t")
        echo "== $t failed:"
        tail -40 "$log"
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "failed: ${failed[*]} (inputs in $build/findings/)"
    exit 1
fi
echo "no findings"
