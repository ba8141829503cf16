#!/usr/bin/env bash
# Burnet's transfer routines (tools/burnet-program) against avrdude (-c avr910) through isp-sim
# on a pty at 115200 baud, the line paced both ways and the parts' real programming times
# (--realistic): program and verify 16 KiB on an ATmega16 and 128 KiB on an ATmega128, and
# read 128 KiB. Every job runs ROUNDS times (default 5), both tools on the same image in
# alternating order, each against a fresh simulator. Prints the median times, the median of
# the paired ratios, and each tool's time over its line floor: the bytes it exchanged both ways
# at 11 520 B/s plus the data sheet's programming time, as isp-sim counted them. Then the HEX
# reader beside srec_cat (benchmarks/hex_reader_bench). Run by hand; it asserts nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
rounds=${ROUNDS:-5}
baud=115200
bytes_per_second=$((baud / 10))

"$top/scripts/deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j2 --target isp-sim burnet-program hex_reader_bench >/dev/null

work=$(mktemp -d)
simulator=
cleanup() {
    if [ -n "$simulator" ]; then kill "$simulator" 2>/dev/null || true; wait "$simulator" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Random bytes without 0xFF (so nothing is skipped as erased), as srec_cat writes Intel HEX.
make_image() {
    head -c "$1" /dev/urandom | tr '\377' '\376' >"$work/image.bin"
    srec_cat "$work/image.bin" -binary -o "$2" -intel
}

start_simulator() {
    : >"$work/isp-sim.err"
    coproc SIM { exec "$build/simulators/isp/isp-sim" --part "$1" --realistic --link "$work/tty" 2>"$work/isp-sim.err"; }
    simulator=$SIM_PID
    read -r -t 10 _ <&"${SIM[0]}" || { echo "isp-sim did not start" >&2; exit 1; }
}

# The simulator's closing line: "isp-sim: R bytes received, S bytes sent, P ms of programming".
# A coprocess started in a command substitution is not reliably waited for, so the line is.
stop_simulator() {
    kill "$simulator"
    for _ in $(seq 200); do
        grep -q "bytes received" "$work/isp-sim.err" && break
        sleep 0.05
    done
    wait "$simulator" 2>/dev/null || true
    simulator=
    grep -q "bytes received" "$work/isp-sim.err" || { echo "isp-sim gave no closing line" >&2; exit 1; }
    awk -v rate="$bytes_per_second" '/bytes received/ { printf("%.3f", ($2 + $5) / rate + $8 / 1000) }' "$work/isp-sim.err"
}

# Runs one tool against a fresh simulator; prints "seconds floor".
timed() {
    local part=$1
    shift
    start_simulator "$part"
    local begin end
    begin=$(date +%s.%N)
    if ! "$@" >"$work/run.log" 2>&1; then
        stop_simulator >/dev/null
        echo "failed: $*" >&2
        cat "$work/run.log" >&2
        exit 1
    fi
    end=$(date +%s.%N)
    local floor
    floor=$(stop_simulator)
    awk -v b="$begin" -v e="$end" -v f="$floor" 'BEGIN { printf("%.3f %.3f", e - b, f) }'
}

burnet() { "$build/tools/burnet-program/burnet-program" --port "$work/tty" "$@"; }
avr910() { avrdude -c avr910 -P "$work/tty" -b "$baud" "$@"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

results="$work/results"
: >"$results"
jobs=(
    "program 16 KiB|m16|16384|--device ATmega16 IMAGE|-p m16 -U flash:w:IMAGE:i"
    "program 128 KiB|m128|131072|--device ATmega128 IMAGE|-p m128 -U flash:w:IMAGE:i"
    "read 128 KiB|m128|0|--device ATmega128 --read OUT|-p m128 -U flash:r:OUT:i"
)
echo "round job               Burnet, s (floor)   avrdude, s (floor)"
for ((round = 1; round <= rounds; round++)); do
    for job in "${jobs[@]}"; do
        IFS='|' read -r name part size burnet_args avrdude_args <<<"$job"
        [ "$size" -gt 0 ] && make_image "$size" "$work/image.hex"
        burnet_args=${burnet_args//IMAGE/$work/image.hex}
        burnet_args=${burnet_args//OUT/$work/out-burnet.hex}
        avrdude_args=${avrdude_args//IMAGE/$work/image.hex}
        avrdude_args=${avrdude_args//OUT/$work/out-avrdude.hex}
        rm -f "$work"/out-*.hex
        # The argument strings are split into words on purpose.
        if ((round % 2)); then
            b=$(timed "$part" burnet $burnet_args)
            a=$(timed "$part" avr910 $avrdude_args)
        else
            a=$(timed "$part" avr910 $avrdude_args)
            b=$(timed "$part" burnet $burnet_args)
        fi
        read -r bt bf <<<"$b"
        read -r at af <<<"$a"
        printf "%5d %-17s %9.2f (%6.2f) %11.2f (%6.2f)\n" "$round" "$name" "$bt" "$bf" "$at" "$af"
        echo "$name|$bt|$bf|$at|$af" >>"$results"
    done
done

echo
printf "%-17s %10s %11s %9s %14s %15s\n" "job" "Burnet, s" "avrdude, s" "B/avrdude" "Burnet/floor" "avrdude/floor"
median_column() { awk -F'|' -v c="$1" '{ print $c }' <<<"$rows" | median; }
median_ratio() { awk -F'|' -v n="$1" -v d="$2" '{ print $n / $d }' <<<"$rows" | median; }
for job in "${jobs[@]}"; do
    name=${job%%|*}
    rows=$(grep -F "$name|" "$results")
    printf "%-17s %10.2f %11.2f %9.3f %14.3f %15.3f\n" "$name" "$(median_column 2)" "$(median_column 4)" "$(median_ratio 2 4)" \
        "$(median_ratio 2 3)" "$(median_ratio 4 5)"
done
echo "(medians of $rounds rounds; ratios are medians of each round's ratios; floor = bytes both ways at"
echo " $bytes_per_second B/s + programming time of the data sheet; program = chip erase, program, verify)"

echo
"$build/benchmarks/hex_reader_bench"
