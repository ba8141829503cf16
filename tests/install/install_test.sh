#!/usr/bin/env bash
# Usage: install_test.sh BUILD_DIR
#
# Installs the build into a temporary DESTDIR as a package would (prefix /usr) and uses only
# what landed there: every program on bin/, desktop entries that pass desktop-file-validate
# and name an installed program and icon, a --help for every command-line program, and the
# installed programs started offscreen against the installed simulators, far from the build
# folder. An install that misses a file fails here.
set -euo pipefail
build=$1
work=$(mktemp -d)
started=()
cleanup() {
    if [ ${#started[@]} -gt 0 ]; then
        kill -TERM "${started[@]}" 2>/dev/null
        wait "${started[@]}" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to 10 s for a condition (a shell command).
within_10s() {
    for _ in $(seq 100); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
bin=$root/usr/bin
share=$root/usr/share

for program in ConfigVELDAR Burnet tvr-sim isp-sim veldar-first-admin burnet-encipher burnet-program veldar; do
    [ -x "$bin/$program" ] || fail "$program is not installed in bin/"
done
for program in tvr-sim isp-sim veldar-first-admin burnet-encipher burnet-program veldar; do
    "$bin/$program" --help >"$work/help" 2>&1 || fail "$program --help failed: $(cat "$work/help")"
    grep -qi usage "$work/help" || fail "$program --help shows no usage: $(cat "$work/help")"
done

for entry in configveldar burnet; do
    desktop=$share/applications/$entry.desktop
    [ -f "$desktop" ] || fail "no desktop entry $entry.desktop"
    desktop-file-validate "$desktop" || fail "$entry.desktop does not validate"
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$bin/$exec" ] || fail "$entry.desktop starts $exec, which is not installed"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    for size in 16 32 48 64 128 256; do
        identify -format '%wx%h' "$share/icons/hicolor/${size}x$size/apps/$icon.png" 2>/dev/null |
            grep -qx "${size}x$size" || fail "icon $icon is missing or wrong at ${size}x$size"
    done
done

# The installed programs, with their own settings, nothing from the build folder.
cd "$work"
unset LD_LIBRARY_PATH DISPLAY
export QT_QPA_PLATFORM=offscreen VELDAR_REGISTRY=$work/registry XDG_DATA_HOME=$work/share
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
map_com1() {
    mkdir -p "$VELDAR_REGISTRY/PortMap"
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\PortMap]\n"COM1"="%s"\n' "$1" \
        >"$VELDAR_REGISTRY/PortMap/values.reg"
}
# Runs a program until it has shown what it is asked to, then ends it as a desktop would.
expect_running() {
    local name=$1 condition=$2 pid
    pid=${started[-1]}
    within_10s "$condition" || fail "$name did not come up: $(cat "$work/$name.err")"
    kill -0 "$pid" 2>/dev/null || fail "$name ended: $(cat "$work/$name.err")"
    kill -TERM "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$name ended with $status on SIGTERM: $(cat "$work/$name.err")"
    if grep -q "translation" "$work/$name.err"; then fail "$name: $(cat "$work/$name.err")"; fi
}

"$bin/veldar-first-admin" --login admin --password veldar --surname A --name B --patronymic C --position D \
    >/dev/null || fail "veldar-first-admin failed"
"$bin/tvr-sim" --units 101 --link "$work/ttyTVR" >"$work/tvr-sim.out" 2>&1 &
started+=($!)
within_10s '[ -e "$work/ttyTVR" ]' || fail "tvr-sim made no terminal: $(cat "$work/tvr-sim.out")"
map_com1 "$work/ttyTVR"
"$bin/ConfigVELDAR" 2>"$work/ConfigVELDAR.err" &
started+=($!)
events=$XDG_DATA_HOME/VELDAR/data/Events.log
expect_running ConfigVELDAR '[ -s "$events" ]'
for line in "Запуск программы." "Завершение работты программы."; do
    iconv -f cp1251 "$events" | grep -qF "$line" || fail "ConfigVELDAR did not log \"$line\": $(iconv -f cp1251 "$events")"
done

"$bin/isp-sim" --part m16 --link "$work/ttyISP" --log "$work/isp-sim.log" >"$work/isp-sim.out" 2>&1 &
started+=($!)
within_10s '[ -e "$work/ttyISP" ]' || fail "isp-sim made no terminal: $(cat "$work/isp-sim.out")"
map_com1 "$work/ttyISP"
"$bin/Burnet" 2>"$work/Burnet.err" &
started+=($!)
# Burnet has found the programmer once it asks for the devices the programmer supports.
expect_running Burnet 'grep -q " t -> " "$work/isp-sim.log" 2>/dev/null'
echo "Installed: $(find "$root" -type f | wc -l) files; the installed programs run."
