#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds the suite again
# with clang under ASan and UBSan, runs it, and fuzzes each parser briefly (scripts/sanitize.sh).
# Arguments go to ctest and run only the first build's tests: scripts/test.sh -R Registry.
# SANITIZE=0 leaves the sanitizer stage out. Exit status is 1 when anything failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/scripts/deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j2
status=0
(
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@"
) || status=1
if [ $# -eq 0 ] && [ "${SANITIZE:-1}" != 0 ]; then
    "$top/scripts/sanitize.sh" || status=1
fi
exit $status
