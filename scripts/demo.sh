#!/usr/bin/env bash
# Usage: scripts/demo.sh [configveldar|burnet]
#
# configveldar (the default): builds ConfigVELDAR and starts it the way a first-time user
# meets it: a private registry and data folder under build/demo, with one administrator
# account (login "admin", password "veldar"), and a virtual line with the TVR units 101, 121
# and 130 (tvr-sim) on COM1.
#
# burnet: builds Burnet and starts it with a virtual programmer (isp-sim, an ATmega16 behind
# it) on COM1, a private registry under build/demo and a small firmware file chosen already.
#
# With a display the program simply runs. Without one ($DISPLAY empty) it runs on a private
# Xvfb: the script waits for the program's window, saves a screenshot of it to
# build/demo/configveldar.png or build/demo/burnet.png (or $DEMO_SCREENSHOT), checks that the
# picture is the whole window and not blank, and ends. Whatever ends the script (the end, an
# error, Ctrl-C, SIGTERM), the simulator, the program and Xvfb end with it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
demo=${DEMO_DIR:-$build/demo}
program=${1:-configveldar}
case "$program" in
    configveldar)
        window_class=ConfigVELDAR
        targets=(ConfigVELDAR veldar-first-admin tvr-sim Burnet)
        ;;
    burnet)
        window_class=Burnet
        targets=(Burnet isp-sim)
        ;;
    *)
        echo "usage: $0 [configveldar|burnet]" >&2
        exit 2
        ;;
esac
shot=${DEMO_SCREENSHOT:-$demo/$program.png}
headless=
[ -z "${DISPLAY:-}" ] && headless=1

"$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" -j2 --target "${targets[@]}"

rm -rf "$demo"
mkdir -p "$demo"
export VELDAR_REGISTRY=$demo/registry
export XDG_DATA_HOME=$demo/share
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$demo/runtime}
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
session=$demo
source "$top/scripts/lib/headless.sh"

# Writes one registry key: reg_key 'Key\Path' '"name"="value"' ...
reg_key() {
    local key=$1
    shift
    mkdir -p "$VELDAR_REGISTRY/${key//\\//}"
    {
        printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\%s]\n' "$key"
        printf '%s\n' "$@"
    } > "$VELDAR_REGISTRY/${key//\\//}/values.reg"
}

# Starts the program: with a display for the user until it ends; headless, until its window
# is shown and photographed.
run_program() {
    local binary=$1 log=$demo/$window_class.log
    if [ -z "$headless" ]; then
        "$binary" &
        started+=($!)
        wait "${started[-1]}"
        return
    fi
    "$binary" >"$log" 2>&1 &
    started+=($!)
    wait_for_window "${started[-1]}" "$window_class" "$log"
    screenshot "${started[-1]}"
}

screenshot() {
    local pid=$1 size shot_size= colours=
    size=$(xwininfo -id "$window" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w "x" h}')
    mkdir -p "$(dirname "$shot")"
    # A window is mapped before it is painted: take pictures until one has the window's size
    # and more than a few colours (text, frames, icons), not an empty background.
    for _ in $(seq $((window_limit * 2))); do
        import -window "$window" "$shot" 2>/dev/null || true
        if [ -s "$shot" ]; then
            read -r shot_size colours < <(identify -format '%wx%h %k\n' "$shot" 2>/dev/null || echo "0x0 0")
            if [ "$shot_size" = "$size" ] && [ "$colours" -ge 16 ]; then
                echo "Screenshot of the $window_class window ($size): $shot"
                return
            fi
        fi
        kill -0 "$pid" 2>/dev/null || fail "$window_class ended while its window was photographed"
        sleep 0.5
    done
    fail "the $window_class window ($size) was never painted: the last picture is ${shot_size:-missing} with ${colours:-no} colours"
}

[ -n "$headless" ] && start_xvfb

if [ "$program" = burnet ]; then
    # The virtual programmer on COM1, an ATmega16 behind it.
    line=$demo/ttyISP
    start_simulator isp-sim "$build/simulators/isp/isp-sim" --part m16 --link "$line" --log "$demo/isp-sim.log"
    map_com1 "$line"
    # A small program that toggles port B, chosen as Burnet's file, and the ATmega16 chosen.
    cat > "$demo/blink.hex" <<'HEX'
:040000000C942A0032
:0C0054000FEF07BB08B3009508BBFCCF02
:00000001FF
HEX
    mkdir -p "$VELDAR_REGISTRY/Software/Halvard/Burnet/文件" "$VELDAR_REGISTRY/Software/Halvard/Burnet/Device"
    cat > "$VELDAR_REGISTRY/Software/Halvard/Burnet/文件/values.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Halvard\Burnet\文件]
"名称"="$demo/blink.hex"
REG
    cat > "$VELDAR_REGISTRY/Software/Halvard/Burnet/Device/values.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Halvard\Burnet\Device]
"名称"="ATmega16"
REG
    echo "isp-sim: an ATmega16 programmer on $sim_pty (COM1)"
    run_program "$build/programmer/Burnet"
    exit 0
fi

# A fresh installation: nothing in the registry but the administrator; the program's
# first-run folders land under $XDG_DATA_HOME/VELDAR.
"$build/tools/veldar-first-admin" --login admin --password veldar \
    --surname "Иванов" --name "Иван" --patronymic "Иванович" --position "Инженер"

# The virtual installation, on COM1 for the program, chosen on its "Терминал" page already.
line=$demo/ttyTVR
start_simulator tvr-sim "$build/simulators/tvr/tvr-sim" --units 101,121,130 --link "$line" --log "$demo/tvr-sim.log"
map_com1 "$line"
mkdir -p "$VELDAR_REGISTRY/ConfigVELDAR_v4.1"
cat > "$VELDAR_REGISTRY/ConfigVELDAR_v4.1/values.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\ConfigVELDAR_v4.1]
"CurrComm"="COM1"
"BaudRate"="3"
"WaitAnsewer"="60"
REG
echo "tvr-sim: units 101, 121 and 130 on $sim_pty (COM1, 9600 baud)"

# The loader hand-over: ConfigVELDAR starts Burnet by name (here along PATH), which finds the
# unit's boot loader on COM1 with its device and a new firmware file (version 61) chosen.
export PATH=$build/programmer:$PATH
"$build/simulators/tvr/tvr-sim" --version 61 --firmware-id TVR-K08-V61-LPG-R02 \
    --save-firmware "$demo/firmware-v61.hex"
reg_key 'Software\Halvard\Burnet\Device' '"名称"="ATmega128 BOOT"'
reg_key 'Software\Halvard\Burnet\文件' "\"名称\"=\"$demo/firmware-v61.hex\""

[ -z "$headless" ] && echo "Log in as admin / veldar."
run_program "$build/configurator/ConfigVELDAR"
[ -n "$headless" ] && exit 0
# After a hand-over Burnet owns the line; the units stay until the demo ends.
while read -r -p "ConfigVELDAR has ended. [Enter] start it again, [e] send E on the line (a unit leaves its loader), [q] end: " answer; do
    case "$answer" in
        e | E) printf E > "$line" && echo "E sent." ;;
        q | Q) break ;;
        *) run_program "$build/configurator/ConfigVELDAR" ;;
    esac
done
