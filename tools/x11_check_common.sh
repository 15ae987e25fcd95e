# Shared by the X11 checks (sourced, not run): a work folder and the processes to stop, removed
# and stopped on exit; pass/fail counting; CR LF to LF; starting the window.
work=$(mktemp -d)
# The window remembers folders and geometry between runs; each check starts from nothing.
export XDG_CONFIG_HOME="$work/config"
pids=()
# A window told to stop writes its memory (into $work/config) before it ends, so the folder goes
# only once every window has ended (or 5 s have passed: a zombie counts as ended).
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do ended "$pid" && break; sleep 0.1; done
    done
    rm -rf "$work" || true
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
lf() { python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().replace(b"\r\n", b"\n"))'; }
# Runs ./wenlocke ARGS... from the current folder and sets $app and $window once its window
# shows; ends the check when it does not show within 30 s.
start_window() {
    ./wenlocke "$@" >/dev/null 2>"$work/stderr" &
    app=$!
    pids+=("$app")
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Wenlocke$' | head -1 || true)
    [ -n "$window" ] || { echo "FAIL: the window did not appear within 30 s"; cat "$work/stderr"; exit 1; }
}
