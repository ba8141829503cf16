#!/usr/bin/env bash
# Takes the README's pictures of ConfigVELDAR's pages (docs/trend.png, docs/calibration.png)
# from the real main window on Qt's offscreen platform; the demo's own screenshots come from
# scripts/demo.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/scripts/deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j2 --target readme_pictures
QT_QPA_PLATFORM=offscreen VELDAR_PICTURES=$top/docs "$build/tests/configurator/pictures/readme_pictures"
