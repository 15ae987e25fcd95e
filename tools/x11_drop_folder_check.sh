#!/usr/bin/env bash
# Opening a data folder by dropping it on the window, on a real X server: starts "wenlocke"
# without a data folder, drags the sample folder from x11_folder_drag_source (another process,
# as a file manager would) onto the view, then chooses the first group, notebook and snapshot and
# copies it: the text xclip reads back is that snapshot's, so the dropped folder was opened.
#
# usage: tools/with_xvfb.sh tools/x11_drop_folder_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
# shellcheck source=tools/x11_check_common.sh
source "$(dirname "$0")/x11_check_common.sh"

cd "$work"
"$bin/wenlocke" >/dev/null 2>"$work/stderr" &
app=$!
pids+=("$app")
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Wenlocke$' | head -1 || true)
[ -n "$window" ] || { echo "FAIL: the window did not appear within 30 s"; cat "$work/stderr"; exit 1; }
"$bin/x11_folder_drag_source" "$bin/sample" >/dev/null 2>&1 &
source_pid=$!
pids+=("$source_pid")
source_window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$source_pid" | head -1 || true)
[ -n "$source_window" ] || { echo "FAIL: the drag source did not appear"; exit 1; }
# Without a window manager nothing raises a new window over the maximized one.
xdotool windowraise "$source_window"
sleep 1

# Press in the source (at 1100,880 on the screen), move over the window's view and release.
xdotool mousemove 1150 930
sleep 0.3
xdotool mousedown 1
sleep 0.3
for x in 1100 900 700 400 200; do xdotool mousemove "$x" $((x / 2 + 60)); sleep 0.15; done
xdotool mousemove 700 300
sleep 0.5
xdotool mouseup 1
sleep 1.5
[ -n "${X11_SCREENSHOT:-}" ] && import -window root "$X11_SCREENSHOT"

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
# Rows are 12 pixels high below a 2-pixel frame; the lists start at y 56, 152 and 288.
click 60 64
click 60 160
click 60 296
click 700 300
printf 'sentinel' | xclip -selection clipboard -i >/dev/null 2>&1
xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 1
timeout 5 xclip -selection clipboard -t UTF8_STRING -o >"$work/pasted" 2>/dev/null || true
"$bin/wenlocke-cli" text "$bin/sample/data3/1001/20240311081502.txt" | lf >"$work/expected"
if cmp -s "$work/pasted" "$work/expected"; then
    pass "the dropped folder opened: its first snapshot was chosen and copied"
else
    fail "after the drop the copy holds $(stat -c %s "$work/pasted") bytes, not the first snapshot's $(stat -c %s "$work/expected")"
fi
[ "$failures" -eq 0 ] && echo "drop check: all checks passed"
exit $((failures > 0))
