# Shared by the scripts that run the programs without a display (sourced, not run): a private
# Xvfb, simulators on ptys mapped to COM1, a program's window found by its window class and
# process, and the end of everything started, however the script ends.
#
# The sourcing script sets $session to a folder for the logs and $start_limit and
# $window_limit (seconds) if it wants other limits than 10 and 30.
start_limit=${start_limit:-10}
window_limit=${window_limit:-30}

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# Everything started in the background; stop_all ends it (SIGTERM, then SIGKILL after 3 s).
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

# A private X server on a free display; the programs use it through xcb.
start_xvfb() {
    local displays=$session/xvfb.display
    # -noreset: by default the server resets when its last client leaves, and a program that
    # connects just then, while the probes below or xdotool come and go, is turned away.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$displays" 2>"$session/xvfb.log" &
    started+=($!)
    # Xvfb may name its display before a client gets through: wait until one is answered.
    for _ in $(seq $((start_limit * 10))); do
        if [ -s "$displays" ] && xdpyinfo -display ":$(head -n 1 "$displays")" >/dev/null 2>&1; then
            export DISPLAY=:$(head -n 1 "$displays")
            export QT_QPA_PLATFORM=xcb
            return
        fi
        kill -0 "${started[-1]}" 2>/dev/null || fail "Xvfb did not start: $(cat "$session/xvfb.log")"
        sleep 0.1
    done
    fail "Xvfb gave no display that answers within $start_limit s: $(cat "$session/xvfb.log")"
}

# start_simulator NAME COMMAND...: the first line a simulator prints is its terminal's path,
# left in $sim_pty.
start_simulator() {
    local name=$1 out=$session/$1.out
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

# Makes a path COM1 for the programs, in the registry $VELDAR_REGISTRY.
map_com1() {
    mkdir -p "$VELDAR_REGISTRY/PortMap"
    cat > "$VELDAR_REGISTRY/PortMap/values.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\PortMap]
"COM1"="$1"
REG
}

# wait_for_window PID CLASS LOG: the program's own shown top-level window, found by its window
# class and its process (never by its caption, which may change), left in $window. Fails
# when the program ends first (with the end of LOG) or after $window_limit s.
wait_for_window() {
    local pid=$1 class=$2 log=$3
    window=
    for _ in $(seq $((window_limit * 10))); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --class "^$class\$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && return
        kill -0 "$pid" 2>/dev/null || fail "$class ended before showing its window: $(tail -n 5 "$log")"
        sleep 0.1
    done
    fail "no $class window (window class $class, process $pid) within $window_limit s"
}
