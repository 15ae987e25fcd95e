#!/usr/bin/env bash
# The window's restored size on Wayland, under weston's desktop shell with its panel (32 px at the
# top). A Wayland client is told neither its place nor the panels, so Qt's available area is the
# whole output; the window must still leave the panel's height free. First start on a 1920x1200
# output; then, with the memory that run wrote turned restored, a start on a 1600x900 output, where
# the remembered size is too tall and must be fitted. Each run ends with SIGTERM, as a logout does,
# and its memory file tells the window's frame and state.
#
# usage: tools/wayland_size_check.sh BIN_DIR      (exit 77: weston or Qt's Wayland plugin missing)
set -euo pipefail

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sample="$bin/sample"
command -v weston >/dev/null || { echo "wayland_size_check: weston is not installed"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || { echo "wayland_size_check: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }

work=$(mktemp -d)
chmod 700 "$work"
compositor=""
window=""
cleanup() {
    for pid in $window $compositor; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=wayland
unset DISPLAY
failures=0
panel=32

# One compositor of WIDTH x HEIGHT; returns once its socket is there.
start_compositor() {
    local socket="wl-$1x$2"
    weston --backend=headless-backend.so --shell=desktop-shell.so --width="$1" --height="$2" \
        --socket="$socket" --idle-time=0 >"$work/weston-$socket.log" 2>&1 &
    compositor=$!
    for _ in $(seq 1 100); do [ -S "$work/$socket" ] && break; sleep 0.1; done
    [ -S "$work/$socket" ] || { echo "wayland_size_check: weston did not start"; cat "$work/weston-$socket.log"; exit 1; }
    export WAYLAND_DISPLAY="$socket"
}

stop_compositor() {
    kill "$compositor" 2>/dev/null || true
    wait "$compositor" 2>/dev/null || true
    compositor=""
}

# Starts the window, gives it time to map and settle, ends it with SIGTERM and prints what its
# memory says (tools/window_geometry.py).
run_window() {
    local conf="$XDG_CONFIG_HOME/wenlocke/wenlocke.conf"
    touch "$work/started"
    sleep 0.01
    "$bin/wenlocke" "$sample" >"$work/window.log" 2>&1 &
    window=$!
    # The memory is written shortly after the window shows and changes; then it has settled.
    for _ in $(seq 1 300); do [ "$conf" -nt "$work/started" ] && break; sleep 0.1; done
    sleep 2
    kill -TERM "$window"
    local status=0
    timeout 20 tail --pid="$window" -f /dev/null || status=$?
    wait "$window" 2>/dev/null || true
    window=""
    [ "$status" -eq 0 ] || { echo "wayland_size_check: the window did not end on SIGTERM"; exit 1; }
    /usr/bin/python3 "$here/window_geometry.py" "$XDG_CONFIG_HOME/wenlocke/wenlocke.conf"
}

check() { # NAME OUTPUT_WIDTH OUTPUT_HEIGHT MAXIMIZED
    read -r w h restoredW restoredH maximized < <(run_window)
    local room=$(($3 - panel))
    echo "$1: frame ${w}x${h}, restored ${restoredW}x${restoredH}, maximized $maximized on a $2x$3 output"
    [ "$maximized" -eq "$4" ] || { echo "FAIL: $1: maximized is $maximized, not $4"; failures=$((failures + 1)); }
    if [ "$h" -gt "$room" ] || [ "$w" -gt "$2" ]; then
        echo "FAIL: $1: the frame does not fit the ${2}x${room} left beside the panel"
        failures=$((failures + 1))
    fi
}

# A first start fills the area weston gives a maximized window, below its panel.
start_compositor 1920 1200
check "first start" 1920 1200 1
stop_compositor
# Restored, with the size made for 1200 px of height, on a smaller output: it must be fitted. (Qt
# itself drops a memory from a screen more than a quarter wider or narrower, and the window then
# starts as the first time.)
/usr/bin/python3 "$here/window_geometry.py" --restore "$XDG_CONFIG_HOME/wenlocke/wenlocke.conf"
start_compositor 1600 900
check "restored size from a larger output" 1600 900 0
stop_compositor

[ "$failures" -eq 0 ] && echo "all Wayland size checks passed" || echo "$failures Wayland size check(s) failed"
exit "$failures"
