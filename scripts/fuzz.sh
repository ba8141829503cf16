#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer under ASan and UBSan into build-fuzz/ and
# runs each for the given number of seconds (default 60), one after another:
#   scripts/fuzz.sh [seconds] [target ...]      (targets: hex_file, reg_file, ...; default all)
# New inputs collect in build-fuzz/corpus/<target>/ (seeded from tests/fuzz/corpus/), inputs
# that crash or hang in build-fuzz/findings/<target>/. Exit status is 1 when any target failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-60}
shift || true

"$top/scripts/deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELDAR_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j2 --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in "$top"/tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
failed=()
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    findings=$build/findings/$t
    mkdir -p "$corpus" "$findings"
    cp -n "$top/tests/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
    log=$build/findings/$t.log
    echo "== $t: ${seconds}s"
    if "$build/tests/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
        >"$log" 2>&1; then
        grep -E '^#[0-9]+.*DONE' "$log" | tail -1 || true
        grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
    else
        failed+=("$t")
        tail -40 "$log"
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "failed: ${failed[*]} (inputs in $build/findings/)"
    exit 1
fi
echo "no findings"
