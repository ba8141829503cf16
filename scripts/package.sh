#!/usr/bin/env bash
# Builds the Debian package of the VELDAR service tools (ConfigVELDAR, Burnet, tvr-sim,
# isp-sim and the tools) into build/, and prints its path. Install it with
#   sudo apt install ./build/veldar-tools_<version>_<arch>.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

"$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" -j2
cd "$build"
cpack -G DEB >cpack.log || { cat cpack.log >&2; exit 1; }
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' cpack.log
