#!/usr/bin/env bash
# The loader hand-over with the real programs over one pty, under Xvfb:
#   tvr-sim with unit 101; ConfigVELDAR (driven with xdotool) asks the unit's version, switches
#   it into its loader, answers Yes, releases the port, starts Burnet by name and ends with 0;
#   Burnet (its device and file left in its registry) programs and verifies new firmware
#   through the unit's loader; the unit leaves its loader; a new ConfigVELDAR reads the new
#   version through CMD81.
# Usage: loader_handover.sh BUILD_DIR   (run it under xvfb-run; CTest does)
# KEEP_E2E_DIR=1 keeps the working folder (logs, registry); E2E_SHOT=FILE saves a screenshot
# of the screen when a step fails.
set -euo pipefail
build=$(cd "$1" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (xvfb-run)" >&2; exit 2; }
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "${KEEP_E2E_DIR:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT" 2>/dev/null
    [ -f "$work/tvr-sim.log" ] && { echo "--- tvr-sim log (end)" >&2; tail -n 25 "$work/tvr-sim.log" >&2; }
    exit 1
}

export VELDAR_REGISTRY=$work/registry
export XDG_DATA_HOME=$work/share
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# ConfigVELDAR finds Burnet by name; here along PATH.
export PATH=$build/programmer:$PATH

# Waits up to $1 tenths of a second for the command after it to succeed (checks that look at
# files go through eval, so that they are read again each time).
within() {
    local tenths=$1
    shift
    for _ in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
events() { iconv -f CP1251 -t UTF-8 "$XDG_DATA_HOME/VELDAR/data/Events.log" 2>/dev/null || true; }
logged() { events | grep -qF -- "$1"; }
simlog() { grep -cF -- "$1" "$work/tvr-sim.log" || true; }
# A shown window by the start of its caption (the login and Qt add to it).
window() { xdotool search --onlyvisible --name "^$1( .*)?\$" 2>/dev/null | head -n 1; }
# Presses keys in a window.
keys() {
    local w=$1
    shift
    xdotool windowfocus --sync "$w" key --delay 30 "$@"
}
has_window() { [ -n "$(window "$1")" ]; }
reg_key() {  # reg_key KEY_PATH "name"="value" ...
    local key=$1
    shift
    mkdir -p "$VELDAR_REGISTRY/${key//\\//}"
    {
        printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\%s]\n' "$key"
        printf '%s\n' "$@"
    } > "$VELDAR_REGISTRY/${key//\\//}/values.reg"
}

"$build/tools/veldar-first-admin" --login admin --password veldar \
    --surname "Иванов" --name "Иван" --patronymic "Иванович" --position "Инженер" >/dev/null

# The line and its one unit; the new firmware, one version up.
line=$work/ttyTVR
coproc TVRSIM { exec "$build/simulators/tvr/tvr-sim" --units 101 --link "$line" --log "$work/tvr-sim.log"; }
started+=($TVRSIM_PID)
read -r -t 10 _ <&"${TVRSIM[0]}" || fail "tvr-sim did not start"
"$build/simulators/tvr/tvr-sim" --version 61 --firmware-id TVR-K08-V61-LPG-R02 \
    --save-firmware "$work/firmware-v61.hex"

reg_key PortMap "\"COM1\"=\"$line\""
reg_key ConfigVELDAR_v4.1 '"CurrComm"="COM1"' '"BaudRate"="3"' '"WaitAnsewer"="60"'
# Burnet as its user left it: the unit's boot loader chosen, the firmware file chosen.
reg_key 'Software\Halvard\Burnet\Device' '"名称"="ATmega128 BOOT"'
reg_key 'Software\Halvard\Burnet\文件' "\"名称\"=\"$work/firmware-v61.hex\""
# The unit is known: its settings image file is there.
mkdir -p "$XDG_DATA_HOME/VELDAR/settings"
head -c 29824 /dev/zero | tr '\0' '\377' > "$XDG_DATA_HOME/VELDAR/settings/TVR101_SETTINGS.BIN"

caption="Настройка и отладка системы VELDAR v4.4"
# Starts ConfigVELDAR, logs in, closes the port box and chooses the unit 101 in the tree.
open_unit_page() {
    cd "$work"
    "$build/configurator/ConfigVELDAR" &
    configveldar=$!
    started+=($configveldar)
    within 100 has_window "$caption" || fail "no ConfigVELDAR window appeared"
    local main
    main=$(window "$caption")
    sleep 0.5
    xdotool windowfocus --sync "$main"
    xdotool type --delay 20 admin
    xdotool key Tab
    xdotool type --delay 20 veldar
    xdotool key Return
    within 100 logged "Открыт порт COM1" || fail "the port did not open"
    within 50 has_window VELDAR || fail "no box about the port"
    keys "$(window VELDAR)" Return
    within 50 eval '! has_window VELDAR' || fail "the port box stayed"
    sleep 1  # the tree is rebuilt half a second after the box
    xdotool windowfocus --sync "$main"
    # The tree has the focus after the login: "VELDAR" is its last node, the unit below it.
    local asked
    asked=$(simlog "host     :6551")
    xdotool key --delay 200 End Right Down
    within 50 eval '[ "$(simlog "host     :6551")" -gt "$asked" ]' || fail "choosing TVR (101) asked nothing"
}

# Presses the unit page's button that is $1 Tab presses after the project tree (the tree has
# the focus again once the unit's status has come). The counts follow the page's focus order:
# "Запрос версии ПО" is the third stop, "Загрузчик" the eleventh; each press is checked by
# what it puts on the line.
press_after_tree() {
    keys "$(window "$caption")" --repeat "$1" Tab
    xdotool key space
}
answered() { logged "Получен ответ от TVR(101) на сообщение CMD$1"; }
count_answers() { events | grep -cF "Получен ответ от TVR(101) на сообщение CMD$1" || true; }

# 1. The first ConfigVELDAR: the version, then the loader, then the hand-over.
open_unit_page
within 50 answered 50 || fail "the unit page got no polling state"
sleep 0.5
versions=$(count_answers 81)
press_after_tree "${VERSION_TABS:-3}"
within 50 eval '[ "$(count_answers 81)" -gt "$versions" ]' || fail "\"Запрос версии ПО\" got no version"
within 50 eval '[ "$(count_answers 50)" -gt 1 ]' || fail "no polling state after the version"
sleep 0.5
press_after_tree "${LOADER_TABS:-11}"
within 50 answered 71 || fail "\"Загрузчик\" was not answered"
within 30 has_window VELDAR || fail "no question \"Запустить загрузчик?\""
[ "$(simlog "loader got @, now waiting for the programmer")" -eq 1 ] || fail "the loader was not accepted"
keys "$(window VELDAR)" Return
within 30 has_window "Информация" || fail "no box \"Запуск Burnet\""
keys "$(window "Информация")" Return
code=0
within 50 eval '! kill -0 $configveldar 2>/dev/null' || fail "ConfigVELDAR did not end"
wait "$configveldar" || code=$?
[ "$code" -eq 0 ] || fail "ConfigVELDAR ended with $code"
if events | grep -qF "завершил работу программы"; then fail "a closing line was written"; fi

# 2. Burnet, started by ConfigVELDAR, programs the new firmware through the unit's loader.
within 150 has_window "Burnet 1.35C" || fail "Burnet did not appear"
burnet=$(window "Burnet 1.35C")
burnet_pid=$(xdotool getwindowpid "$burnet")
sleep 0.5
keys "$burnet" alt+p
within 300 eval '[ "$(simlog "loader: x 01")$(simlog "loader: x 00")" != 00 ]' || fail "Burnet did not finish"
[ "$(simlog "loader: x 00")" -eq 0 ] || fail "Burnet failed"
[ "$(simlog "loader: e ")" -eq 1 ] || fail "no chip erase"
[ "$(simlog "loader: g ")" -gt 0 ] || fail "no verify"
kill "$burnet_pid"
within 50 eval '! kill -0 $burnet_pid 2>/dev/null' || fail "Burnet did not end"

# 3. The unit leaves its loader ("E", what "Выход из загрузчика" sends), and a new ConfigVELDAR
#    reads the new version.
printf E > "$line"
within 20 eval '[ "$(simlog "back to normal operation")" -eq 1 ]' || fail "the unit stayed in its loader"
before=$(count_answers 81)
open_unit_page
within 50 eval '[ "$(count_answers 81)" -gt "$before" ]' || fail "the new ConfigVELDAR got no version"
# The answer carries the new firmware's record: version 61 and its identifier.
new_record=$(printf '\x3DTVR-K08-V61-LPG-R02' | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
[ "$(simlog "$new_record")" -ge 1 ] || fail "the unit did not report the new firmware"
echo "PASS: ConfigVELDAR handed unit 101 over to Burnet, which programmed version 61"
