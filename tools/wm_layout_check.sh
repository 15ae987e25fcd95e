#!/usr/bin/env bash
# The window on a desktop with decorations: under openbox on Xvfb, "wenlocke sample" opens
# maximized below openbox's title bar; a screenshot must show the bottom group box whole inside
# the client area (tools/wm_layout_check.py). Then the window is un-maximized with a double
# click on its title bar, as a user does, and resized; the box must follow. Set
# WM_SCREENSHOT_DIR to keep the two screenshots. Opt-in (not a ctest): needs openbox.
#
# usage: tools/with_xvfb.sh tools/wm_layout_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/x11_check_common.sh
source "$here/x11_check_common.sh"

openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

cd "$bin"
start_window sample --select 0,0,0

# The client area's place on the screen and its size.
client() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                  /^ *Width/ {w=$NF} /^ *Height/ {h=$NF} END {print x, y, w, h}'
}
check_screen() { # NAME
    sleep 1.5
    read -r x y w h < <(client)
    echo "$1: client area ${w}x${h} at $x,$y; $(xprop -id "$window" _NET_FRAME_EXTENTS _NET_WM_STATE | tr '\n' ' ')"
    import -window root -depth 8 "ppm:$work/$1.ppm"
    [ -n "${WM_SCREENSHOT_DIR:-}" ] && import -window root "$WM_SCREENSHOT_DIR/$1.png"
    /usr/bin/python3 "$here/wm_layout_check.py" "$work/$1.ppm" "$x" "$y" "$w" "$h" || failures=$((failures + $?))
}

check_screen maximized
xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_VERT || fail "openbox did not maximize the window"
read -r _ _ _ maxHeight < <(client)
# A double click on the title bar restores the window; then it is made smaller.
xdotool mousemove 400 8 click --repeat 2 --delay 80 1
sleep 1
xdotool windowsize "$window" 1000 700
check_screen resized
read -r _ _ w h < <(client)
[ "$w" -eq 1000 ] && [ "$h" -eq 700 ] || fail "the window did not take the size 1000x700 (${w}x${h})"
[ "$h" -ne "$maxHeight" ] || fail "the window kept its maximized height"
# The restored frame starts on the screen, so its title bar can still be grabbed.
read -r _ y _ _ < <(client)
titleBar=$(xprop -id "$window" _NET_FRAME_EXTENTS | awk -F', ' '{print $3}')
[ $((y - titleBar)) -ge 0 ] && pass "the restored window's title bar is on the screen" \
    || fail "the restored window's title bar lies above the screen (client at y $y, title bar $titleBar)"

[ "$failures" -eq 0 ] && echo "all window manager checks passed" || echo "$failures window manager check(s) failed"
exit "$failures"
