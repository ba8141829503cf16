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
        targets=(ConfigVELDAR veldar-first-admin tvr-sim)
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

# Seconds to wait for a simulator's terminal and for the program's window.
start_limit=10
window_limit=30

fail() {
    echo "demo: $*" >&2
    exit 1
}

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

# Everything started in the background, ended by stop_all however the script ends.
started=()
stop_all() {
    local pid alive
    trap - EXIT INT TERM HUP
    [ ${#started[@]} -eq 0 ] && return
    kill -TERM "${started[@]}" 2>/dev/null || true
    for _ in $(seq 30); do
        alive=
        for pid in "${started[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
        [ -z "$alive" ] && break
        sleep 0.1
    done
    kill -KILL "${started[@]}" 2>/dev/null || true
    wait "${started[@]}" 2>/dev/null || true
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The first line a simulator prints is its terminal's path.
start_simulator() {
    local name=$1 out=$demo/$1.out
    shift
    "$@" >"$out" 2>&1 &
    started+=($!)
    for _ in $(seq $((start_limit * 10))); do
        if [ -s "$out" ] && head -n 1 "$out" | grep -q '^/dev/'; then
            sim_pty=$(head -n 1 "$out")
            return
        fi
        kill -0 "${started[-1]}" 2>/dev/null || fail "$name ended at start: $(cat "$out")"
        sleep 0.1
    done
    fail "$name printed no terminal within $start_limit s"
}

# Makes the simulator's link COM1 for the programs.
map_com1() {
    mkdir -p "$VELDAR_REGISTRY/PortMap"
    cat > "$VELDAR_REGISTRY/PortMap/values.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\PortMap]
"COM1"="$1"
REG
}

# A private X server on a free display, for the headless run.
start_xvfb() {
    local displays=$demo/xvfb.display
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displays" 2>"$demo/xvfb.log" &
    started+=($!)
    for _ in $(seq $((start_limit * 10))); do
        if [ -s "$displays" ]; then
            export DISPLAY=:$(head -n 1 "$displays")
            export QT_QPA_PLATFORM=xcb
            return
        fi
        kill -0 "${started[-1]}" 2>/dev/null || fail "Xvfb did not start: $(cat "$demo/xvfb.log")"
        sleep 0.1
    done
    fail "Xvfb gave no display within $start_limit s"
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
    screenshot "${started[-1]}" "$log"
}

# The program's own top-level window: its window class and its process, never its caption.
program_window() {
    xdotool search --all --onlyvisible --pid "$1" --class "^$window_class\$" 2>/dev/null | head -n 1
}

screenshot() {
    local pid=$1 log=$2 window= size colours
    for _ in $(seq $((window_limit * 10))); do
        window=$(program_window "$pid" || true)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || fail "$window_class ended before showing its window: $(tail -n 5 "$log")"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no $window_class window (class $window_class, process $pid) within $window_limit s"
    size=$(xwininfo -id "$window" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2} END {print w "x" h}')
    # A window is mapped before it is painted: take pictures until one has the window's size
    # and more than a few colours (text, frames, icons), not an empty background.
    for _ in $(seq $((window_limit * 2))); do
        mkdir -p "$(dirname "$shot")"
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
[ -z "$headless" ] && echo "Log in as admin / veldar."
run_program "$build/configurator/ConfigVELDAR"
