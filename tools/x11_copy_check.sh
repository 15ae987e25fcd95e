#!/usr/bin/env bash
# Copying from the window on a real X server, as a user does it: starts "wenlocke sample",
# clicks a group, a notebook and a snapshot row and the view, presses Ctrl+A and Ctrl+C (or
# Ctrl+Insert), and reads the clipboard back with xclip: the targets offered, the text, the
# engine's block and the picture of a snapshot holding only a picture. It drags over two
# paragraphs and reads the primary selection back (X11_SCREENSHOT=FILE.png saves the screen
# right after the drag). It checks that the
# content stays when another window takes the focus, and that closing the window (with no
# clipboard manager running) takes the content with it without waiting for one (Qt would wait
# 5 s for a clipboard manager to take the content over).
#
# usage: tools/with_xvfb.sh tools/x11_copy_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/x11_check_common.sh
source "$(dirname "$0")/x11_check_common.sh"

clip() { timeout 5 xclip -selection clipboard -t "$1" -o; }
# The engine's block: a 4-byte little-endian length of the rest, then the rest.
sized() { python3 -c 'import sys; d = sys.stdin.buffer.read(); sys.stdout.buffer.write(len(d).to_bytes(4, "little") + d)'; }
same() { # NAME FILE1 FILE2
    if cmp -s "$2" "$3"; then pass "$1"; else fail "$1 ($(stat -c %s "$2") against $(stat -c %s "$3") bytes)"; fi
}

# Rows are 12 pixels high below a 2-pixel frame; the lists start at y 56, 152 and 288.
click_row() { # LISTTOP ROW
    xdotool mousemove --window "$window" 60 $(($1 + 2 + 12 * $2 + 6)) click 1
    sleep 0.3
}
choose() { # GROUP NOTEBOOK SNAPSHOT
    click_row 56 "$1"
    click_row 152 "$2"
    click_row 288 "$3"
    xdotool mousemove --window "$window" 700 300 click 1
    sleep 0.3
}
copy_with() { # KEYS...
    # xclip stays behind to serve the sentinel: its output must not hold the test's pipe open.
    printf 'sentinel' | xclip -selection clipboard -i >/dev/null 2>&1
    sleep 0.2
    xdotool key --clearmodifiers "$@"
    # The copy is done when the window owns the clipboard: it offers the engine's block or a
    # picture. A loaded or sanitized build may take its time.
    for _ in $(seq 1 50); do
        timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qE '^(application/x-vellum-rvf|image/png)$' && break
        sleep 0.1
    done
}

cd "$bin"
start_window sample
# Without a window manager the focus may never be reported as moved: never wait for it long.
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1

# 1. A text snapshot: the shopping list's first save.
file=sample/data3/1001/20240311081502.txt
choose 0 0 0
copy_with ctrl+a ctrl+c
clip TARGETS >"$work/targets" || true
echo "targets: $(tr '\n' ' ' <"$work/targets")"
for target in application/x-vellum-rvf text/plain UTF8_STRING "text/plain;charset=utf-8" text/rtf application/rtf; do
    grep -qxF "$target" "$work/targets" && pass "offers $target" || fail "does not offer $target"
done
grep -q '^image/' "$work/targets" && fail "offers an image for text" || pass "no image for text"
./wenlocke-cli text "$file" | lf >"$work/text.expected"
clip UTF8_STRING >"$work/utf8" || true
clip "text/plain;charset=utf-8" >"$work/charset" || true
same "UTF8_STRING is the text with LF lines" "$work/utf8" "$work/text.expected"
same "text/plain;charset=utf-8 is the same text" "$work/charset" "$work/text.expected"
./wenlocke-cli rvf "$file" --select-all | sized >"$work/rvf.expected"
clip application/x-vellum-rvf >"$work/rvf" || true
same "the engine's block is the length and the selection's RVF" "$work/rvf" "$work/rvf.expected"
./wenlocke-cli rtf "$file" --select-all >"$work/rtf.expected"
for target in text/rtf application/rtf; do
    clip "$target" >"$work/rtf" || true
    same "$target is the RTF of the snapshot selected whole" "$work/rtf" "$work/rtf.expected"
done

# 2. The content stays when another window takes the focus.
xlogo -geometry 120x120+1100+850 >/dev/null 2>&1 &
pids+=("$!")
logo=$(timeout 10 xdotool search --sync --onlyvisible --name '^xlogo$' | head -1 || true)
xdotool windowfocus "$logo" 2>/dev/null || true
sleep 0.5
clip UTF8_STRING >"$work/utf8.after" || true
same "the text stays after xlogo took the focus" "$work/utf8.after" "$work/text.expected"
clip application/x-vellum-rvf >"$work/rvf.after" || true
same "the block stays after xlogo took the focus" "$work/rvf.after" "$work/rvf.expected"

# 3. Ctrl+Insert copies the same.
xdotool windowfocus "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 700 300 click 1
sleep 0.3
copy_with ctrl+a ctrl+Insert
clip UTF8_STRING >"$work/utf8.insert" || true
same "Ctrl+Insert copies the same text" "$work/utf8.insert" "$work/text.expected"
clip application/x-vellum-rvf >"$work/rvf.insert" || true
same "Ctrl+Insert copies the same block" "$work/rvf.insert" "$work/rvf.expected"

# Dragging with the mouse from the third paragraph (要买的东西) to the fifth (鸡蛋) selects
# across them, and the selection becomes the primary selection: a middle-click paste elsewhere
# gets it as UTF-8 text. (Every xdotool call is bounded: none may hold the run up.) Home first
# ends the Select All: a press inside a selection would drag it out instead.
timeout 5 xdotool key --clearmodifiers Home || true
sleep 0.2
timeout 5 xdotool mousemove --window "$window" 300 99 mousedown 1 || true
sleep 0.2
timeout 5 xdotool mousemove --window "$window" 330 114 || true
sleep 0.1
timeout 5 xdotool mousemove --window "$window" 320 129 mouseup 1 || true
sleep 0.5
[ -n "${X11_SCREENSHOT:-}" ] && timeout 10 import -window root "$X11_SCREENSHOT" 2>/dev/null || true
timeout 5 xclip -selection primary -o >"$work/primary" 2>/dev/null || true
echo "primary: $(head -c 200 "$work/primary" | tr '\n' '|')"
if grep -q '东西' "$work/primary" && grep -q '鸡' "$work/primary" && [ "$(wc -l <"$work/primary")" -ge 2 ]; then
    pass "a drag over two paragraphs is the primary selection"
else
    fail "the primary selection after the drag is '$(head -c 200 "$work/primary")'"
fi
# A click outside the selection empties it, and the primary selection with it (a click inside
# would keep it: a press there may begin dragging it out).
timeout 5 xdotool mousemove --window "$window" 300 69 click 1 || true
sleep 0.3
if [ -s "$work/primary" ] && ! timeout 5 xclip -selection primary -o 2>/dev/null | grep -q .; then
    pass "a click clears the primary selection"
else
    fail "the primary selection stays after a click"
fi

# 4. Hangul, an emoji and Cyrillic beside Chinese reach a UTF-8 reader intact.
file=sample/data3/3001/20240320091500.txt
choose 2 1 1
copy_with ctrl+a ctrl+c
./wenlocke-cli text "$file" | lf >"$work/scripts.expected"
clip UTF8_STRING >"$work/scripts" || true
same "Hangul, emoji, Cyrillic and Chinese text intact" "$work/scripts" "$work/scripts.expected"
cmp -s "$work/scripts" "$work/scripts.expected" || head -c 400 "$work/scripts"

# 5. A snapshot holding one picture pastes as an image of the picture's size.
choose 2 1 0
copy_with ctrl+a ctrl+c
clip TARGETS >"$work/targets.picture" || true
echo "picture targets: $(tr '\n' ' ' <"$work/targets.picture")"
grep -qx 'image/png' "$work/targets.picture" && pass "offers image/png" || fail "does not offer image/png"
clip image/png >"$work/picture.png" || true
size=$(identify -format '%m %wx%h' "$work/picture.png" 2>/dev/null || echo none)
[ "$size" = "PNG 64x48" ] && pass "image/png is the 64x48 picture" || fail "image/png is $size"

# 6. Closing the window without a clipboard manager: the program ends at once and the content
# goes with it.
start=$(date +%s.%N)
python3 "$here/x11_close_window.py" "$window"
for _ in $(seq 1 90); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
end=$(date +%s.%N)
elapsed=$(python3 -c "print(f'{$end - $start:.2f}')")
# The bound tells "no wait" from Qt's 5 s wait, with room for a loaded or sanitized build.
if kill -0 "$app" 2>/dev/null; then fail "still running 4.5 s after the close"; else
    python3 -c "import sys; sys.exit(0 if $elapsed < 4 else 1)" && pass "exit took ${elapsed} s" || fail "exit took ${elapsed} s"
fi
if clip UTF8_STRING >/dev/null 2>&1; then fail "the clipboard still answers after the exit"; else pass "the content went with the program"; fi

[ "$failures" -eq 0 ] && echo "all checks passed" || { echo "$failures checks failed"; cat "$work/stderr"; }
exit $((failures > 0))
