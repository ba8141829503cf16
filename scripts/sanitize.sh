#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/, runs every test there, then fuzzes each parser for a while (default 20 s
# each, two at a time) starting from its seed corpus:
#   scripts/sanitize.sh [fuzz seconds]
# Exit status is 1 when a test failed or a fuzz target found something.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$top/build-sanitize}
seconds=${1:-20}
source "$top/scripts/lib/sanitize-build.sh"

"$top/scripts/deps.sh"
sanitize_build "$build"
export QT_QPA_PLATFORM=offscreen
# Leaks are left to the fuzz targets: Qt and fontconfig keep caches until exit by design.
status=0
(
    cd "$build"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure -j2
) || status=1
SANITIZE_BUILD_DIR=$build "$top/scripts/fuzz.sh" "$seconds" || status=1
exit $status
