#!/usr/bin/env bash
# The window on a Wayland session: a weston compositor (its X11 backend, inside the private Xvfb
# of tools/with_xvfb.sh, so that xdotool can type into it as a user would) runs "wenlocke sample"
# on Qt's wayland platform. Checks that the window opens, that choosing a group, a notebook and a
# snapshot with the keyboard opens the snapshot, and that Ctrl+A and Ctrl+C reach the Wayland
# clipboard, read back with wl-paste: the types offered and the text against wenlocke-cli text.
# WAYLAND_SCREENSHOT=FILE.png saves the compositor's screen after the copy.
#
# usage: tools/with_xvfb.sh tools/wayland_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
# shellcheck source=tools/x11_check_common.sh
source "$(dirname "$0")/x11_check_common.sh"

for tool in weston wl-paste; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (weston, wl-clipboard)"; exit 1; }
done
[ -n "$(find /usr/lib -path '*qt6/plugins/platforms/libqwayland-generic.so' -print -quit)" ] ||
    { echo "FAIL: Qt's wayland platform is not installed (qt6-wayland)"; exit 1; }

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=wenlocke-check
weston --backend=x11-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=1000 \
    >"$work/weston.log" 2>&1 &
weston=$!
pids+=("$weston")
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "FAIL: weston did not start"; tail -5 "$work/weston.log"; exit 1; }
export WAYLAND_DISPLAY=$socket
compositor=""
for _ in $(seq 50); do
    compositor=$(xwininfo -root -children | awk '/"Weston Compositor/ {print $1; exit}')
    [ -n "$compositor" ] && break
    sleep 0.2
done
[ -n "$compositor" ] || { echo "FAIL: weston's window did not appear"; exit 1; }
# Without a window manager the X keyboard focus follows the pointer into weston's window.
xdotool mousemove --window "$compositor" 640 500
sleep 1

# Qt must not fall back to X11: the platform is named, so a missing one ends the program.
env -u DISPLAY QT_QPA_PLATFORM=wayland "$bin/wenlocke" "$bin/sample" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")
sleep 4
if kill -0 "$app" 2>/dev/null; then pass "the window runs on Qt's wayland platform"; else
    fail "wenlocke ended: $(tail -3 "$work/app.log")"; exit 1; fi

key() { xdotool key --delay 80 "$@"; sleep 0.4; }
click() { # X Y, in the compositor's screen
    xdotool mousemove "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 1
}
# The window is maximized below weston's panel and Qt's title bar: a click on the first group
# row (x 42, y 125) activates it and chooses the group; Tab, Down and Up choose the first notebook
# and its first snapshot (Tab makes row 0 current without choosing it); a click in the view
# gives the view the focus.
click 42 125
key Tab Down Up Tab Down Up
click 700 500
key ctrl+a ctrl+c
sleep 1

types=$(timeout 5 wl-paste --list-types 2>&1 || true)
for type in text/plain application/x-vellum-rvf text/rtf; do
    if grep -qx "$type" <<<"$types"; then pass "the clipboard offers $type"; else fail "no $type among: $types"; fi
done
timeout 5 wl-paste --no-newline -t text/plain >"$work/pasted.txt" 2>/dev/null || true
"$bin/wenlocke-cli" text "$bin/sample/data3/1001/20240311081502.txt" | lf >"$work/expected.txt"
if cmp -s "$work/pasted.txt" "$work/expected.txt"; then
    pass "Ctrl+A, Ctrl+C of the first snapshot reach wl-paste ($(stat -c %s "$work/pasted.txt") bytes)"
else
    fail "the pasted text differs ($(stat -c %s "$work/pasted.txt") against $(stat -c %s "$work/expected.txt") bytes)"
fi
[ -n "${WAYLAND_SCREENSHOT:-}" ] && import -window root "$WAYLAND_SCREENSHOT"

kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
kill "$weston" 2>/dev/null || true
wait "$weston" 2>/dev/null || true
[ "$failures" -eq 0 ] && echo "wayland check: all checks passed"
exit $((failures > 0))
