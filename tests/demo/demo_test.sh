#!/usr/bin/env bash
# Usage: demo_test.sh SOURCE_DIR BUILD_DIR PROGRAM MIN_SIZE [interrupted]
#
# Runs the README's demo without a display, as a new user without one would. The demo must
# end well, leave a PNG of the program's window of the size it reported (at least MIN_SIZE,
# e.g. 1200x744) that is not blank, and leave nothing running. With "interrupted" the demo
# gets SIGTERM while it waits for the window; it must end at once and still leave nothing
# running.
set -euo pipefail
top=$1 build=$2 program=$3 min_size=$4 mode=${5:-complete}
work=$(mktemp -d)
demo=
# A failed demo may leave its processes behind: they go with the test.
cleanup() {
    if [ -n "$demo" ]; then pkill -KILL -s "$demo" || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
export DEMO_DIR=$work/demo DEMO_SCREENSHOT=$work/$program.png BUILD_DIR=$build
unset DISPLAY

fail() {
    echo "FAIL: $*" >&2
    tail -n 40 "$DEMO_DIR"/*.log "$DEMO_DIR"/*.out >&2 2>/dev/null || true
    exit 1
}

# Its own session, so that whatever the demo starts can be found afterwards.
setsid "$top/scripts/demo.sh" "$program" >"$work/out" 2>&1 &
demo=$!

leftovers() { pgrep -s "$demo" -a || true; }

if [ "$mode" = interrupted ]; then
    for _ in $(seq 600); do
        [ -n "$(ls "$DEMO_DIR"/*.log 2>/dev/null | grep -v -e xvfb -e sim)" ] && break
        kill -0 "$demo" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$demo" 2>/dev/null || fail "the demo ended before its program started: $(cat "$work/out")"
    for _ in $(seq 100); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$demo" 2>/dev/null && fail "the demo is still running 10 s after SIGTERM"
    status=0
    wait "$demo" || status=$?
    [ "$status" -eq 143 ] || fail "the demo ended with $status after SIGTERM, not 143"
    [ -z "$(leftovers)" ] || fail "left running after SIGTERM: $(leftovers)"
    echo "The demo ended on SIGTERM and left nothing running."
    exit 0
fi

status=0
wait "$demo" || status=$?
cat "$work/out"
[ "$status" -eq 0 ] || fail "the demo ended with $status"
[ -z "$(leftovers)" ] || fail "left running: $(leftovers)"
reported=$(sed -n 's/^Screenshot of the .* window (\([0-9]*x[0-9]*\)): .*/\1/p' "$work/out")
[ -n "$reported" ] || fail "the demo reported no screenshot"
read -r format size colours < <(identify -format '%m %wx%h %k\n' "$DEMO_SCREENSHOT") ||
    fail "$DEMO_SCREENSHOT is not a picture"
[ "$format" = PNG ] || fail "the screenshot is $format, not PNG"
[ "$size" = "$reported" ] || fail "the screenshot is $size, the window $reported"
[ "${size%x*}" -ge "${min_size%x*}" ] && [ "${size#*x}" -ge "${min_size#*x}" ] ||
    fail "the screenshot is $size, smaller than the window's $min_size"
[ "$colours" -ge 16 ] || fail "the screenshot has $colours colours: blank"
echo "A $size picture of the window with $colours colours."
