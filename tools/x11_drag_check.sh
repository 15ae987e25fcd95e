#!/usr/bin/env bash
# Dragging a selection out of the window on a real X server: starts "wenlocke sample", opens
# the shopping list's first save, selects it all, and drags from the selection in steps onto a
# Qt window of another process (x11_drop_receiver), which writes the types offered and the
# bytes it read. The text must equal the plain-text writer's (CR LF as LF), the RTF start with
# {\rtf1 and the engine's block carry the length of its rest. The same drag ended over the view
# drops nothing there. Every xdotool call and every wait is bounded.
#
# usage: tools/with_xvfb.sh tools/x11_drag_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
# shellcheck source=tools/x11_check_common.sh
source "$(dirname "$0")/x11_check_common.sh"
x() { timeout 5 xdotool "$@" || true; }

click_row() { # LISTTOP ROW
    x mousemove --window "$window" 60 $(($1 + 2 + 12 * $2 + 6)) click 1
    sleep 0.3
}
# Presses at (X, Y) of the view's window and moves in steps to (TX, TY) of window TARGET.
drag() { # X Y TARGET TX TY
    x mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 0.3
    for step in 1 2 3 4 5 6; do
        x mousemove --window "$window" $(($1 + 4 * step)) $(($2 + 3 * step))
        sleep 0.1
    done
    x mousemove --window "$3" "$4" "$5"
    sleep 0.3
    x mousemove --window "$3" $(($4 + 5)) $(($5 + 5))
    sleep 0.3
    x mouseup 1
}
wait_for() { # FILE
    for _ in $(seq 50); do [ -e "$1" ] && return 0; sleep 0.1; done
    return 1
}

cd "$bin"
./wenlocke sample 2>"$work/stderr" &
pids+=("$!")
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "${pids[0]}" --name '^Wenlocke$' | head -1)
x windowfocus --sync "$window"
sleep 1

file=sample/data3/1001/20240311081502.txt
click_row 56 0
click_row 152 0
click_row 288 0
x mousemove --window "$window" 700 300 click 1
sleep 0.3
x key --clearmodifiers ctrl+a
sleep 0.3

mkdir "$work/drop"
./x11_drop_receiver "$work/drop" &
pids+=("$!")
receiver=$(timeout 20 xdotool search --sync --onlyvisible --pid "${pids[1]}" --name '^DropReceiver$' | head -1)
sleep 0.5

# 1. From the selection (the third paragraph's text) onto the receiver.
drag 300 99 "$receiver" 150 150
if wait_for "$work/drop/done"; then
    echo "formats: $(tr '\n' ' ' <"$work/drop/formats")"
    expected="application/x-vellum-rvf text/rtf application/rtf text/plain text/plain;charset=utf-8"
    for type in $expected; do
        grep -qxF "$type" "$work/drop/formats" && pass "offers $type" || fail "does not offer $type"
    done
    ./wenlocke-cli text "$file" | lf >"$work/text.expected"
    cmp -s "$work/drop/text_plain_charset=utf-8" "$work/text.expected" &&
        pass "the text is the plain-text writer's" || fail "the text differs from the plain-text writer's"
    head -c 6 "$work/drop/text_rtf" | grep -qF '{\rtf1' && pass "the RTF starts with {\\rtf1" || fail "no RTF"
    cmp -s "$work/drop/text_rtf" "$work/drop/application_rtf" && pass "both RTF types are the same bytes" ||
        fail "the RTF types differ"
    python3 - "$work/drop/application_x-vellum-rvf" <<'PY' && pass "the engine block's length matches" || fail "the engine block's length"
import sys
d = open(sys.argv[1], "rb").read()
sys.exit(0 if len(d) > 4 and int.from_bytes(d[:4], "little") == len(d) - 4 else 1)
PY
else
    fail "the receiver got no drop"
fi

# 2. The same drag ended over the view itself: nothing is dropped, the window lives on.
rm -rf "$work/drop"
drag 300 99 "$window" 500 300
sleep 0.5
kill -0 "${pids[0]}" 2>/dev/null && pass "the window survives a drop on itself" || fail "the window is gone"
[ ! -e "$work/drop/done" ] && pass "nothing dropped elsewhere" || fail "a drop arrived"

grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR "$work/stderr" | head -5 || true
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
