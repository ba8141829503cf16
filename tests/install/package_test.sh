#!/usr/bin/env bash
# Usage: package_test.sh BUILD_DIR
#
# Makes the Debian package from the build, as scripts/package.sh does, into a temporary
# folder, and checks what apt would see: the programs on the PATH and in the desktop menu,
# and dependencies on the Qt libraries the programs link and on Qt's translations.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(find "$work" -maxdepth 1 -name 'veldar-tools_*.deb')
[ -n "$deb" ] || fail "no package made: $(cat "$work/cpack.log")"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-translations-l10n; do
    grep -q "\b$needed\b" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/ConfigVELDAR ./usr/bin/Burnet ./usr/bin/tvr-sim ./usr/bin/isp-sim ./usr/bin/veldar \
    ./usr/share/applications/configveldar.desktop ./usr/share/applications/burnet.desktop \
    ./usr/share/icons/hicolor/48x48/apps/configveldar.png ./usr/share/icons/hicolor/48x48/apps/burnet.png; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
echo "$(basename "$deb"): Depends: $depends"
