#!/usr/bin/env bash
# Measures the CPU share ConfigVELDAR takes while it sits idle with its port open: tvr-sim on
# a pty as COM1, the program on a private Xvfb, logged in as a fresh administrator (typed with
# xdotool), then SECONDS (default 10) of nothing happening, read from /proc.
# Usage: scripts/measure-idle-cpu.sh [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
seconds=${1:-10}

"$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" -j2 --target ConfigVELDAR veldar-first-admin tvr-sim >/dev/null

work=$(mktemp -d)
session=$work
source "$top/scripts/lib/headless.sh"
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb

export VELDAR_REGISTRY=$work/registry
export XDG_DATA_HOME=$work/share
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$build/tools/veldar-first-admin" --login admin --password veldar \
    --surname "Иванов" --name "Иван" --patronymic "Иванович" --position "Инженер" >/dev/null

start_simulator tvr-sim "$build/simulators/tvr/tvr-sim" --units 101 --link "$work/ttyTVR"
map_com1 "$work/ttyTVR"
mkdir -p "$VELDAR_REGISTRY/ConfigVELDAR_v4.1"
cat > "$VELDAR_REGISTRY/ConfigVELDAR_v4.1/values.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\ConfigVELDAR_v4.1]
"CurrComm"="COM1"
"BaudRate"="3"
"WaitAnsewer"="60"
REG

"$build/configurator/ConfigVELDAR" >"$work/ConfigVELDAR.log" 2>&1 &
program=$!
started+=($program)
wait_for_window "$program" ConfigVELDAR "$work/ConfigVELDAR.log"
sleep 1
xdotool windowfocus --sync "$window"
xdotool type --delay 20 admin
xdotool key Tab
xdotool type --delay 20 veldar
xdotool key Return

# The port opens half a second after the login and says so in the event log.
events=$XDG_DATA_HOME/VELDAR/data/Events.log
for _ in $(seq 1 50); do
    if [ -f "$events" ] && iconv -f CP1251 -t UTF-8 "$events" | grep -q "Открыт порт COM1"; then break; fi
    sleep 0.2
done
iconv -f CP1251 -t UTF-8 "$events" 2>/dev/null | grep -q "Открыт порт COM1" ||
    { echo "the port did not open" >&2; exit 1; }
sleep 1
xdotool key Return  # closes "Порт COM1 успешно открыт!"
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "ConfigVELDAR idle with COM1 open: %.2f %% of one core over %d s (%d ticks of 1/%d s)\n", 100 * t / hz / s, s, t, hz }'
