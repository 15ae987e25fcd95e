#!/usr/bin/env bash
# The window driven by the keyboard alone, as a user without a mouse does it, on a real X server
# under openbox (which activates the window, so that the focus starts in the view): from the group list with F6 through the notebook and snapshot lists
# into the view, Ctrl+A and Ctrl+C (the clipboard must hold the snapshot's text, against
# wenlocke-cli text), Tab refused inside the view, Escape back out to the snapshot list, the
# next snapshot copied the same way, and Ctrl+Tab / Ctrl+Shift+Tab round the settings and back.
# Opt-in (not a ctest unless WENLOCKE_DESKTOP_CHECKS): needs openbox, xdotool and xclip.
#
# usage: tools/with_xvfb.sh tools/keyboard_only_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
# shellcheck source=tools/x11_check_common.sh
source "$(dirname "$0")/x11_check_common.sh"

key() { xdotool key --delay 60 "$@"; sleep 0.4; }
copy_text() { # NAME FILE: copies the view whole and compares the clipboard's text with FILE's
    printf 'sentinel' | xclip -selection clipboard -i >/dev/null 2>&1
    sleep 0.2
    key ctrl+a ctrl+c
    # The copy is done when the window owns the clipboard and offers the engine's block.
    for _ in $(seq 1 50); do
        timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q '^application/x-vellum-rvf$' && break
        sleep 0.1
    done
    [ -n "${KEYBOARD_SCREENSHOT_DIR:-}" ] && import -window root "$KEYBOARD_SCREENSHOT_DIR/${1%% *}-$RANDOM.png"
    timeout 5 xclip -selection clipboard -t UTF8_STRING -o >"$work/copied" 2>/dev/null || true
    ./wenlocke-cli text "$2" | lf >"$work/expected"
    if cmp -s "$work/copied" "$work/expected"; then pass "$1"; else
        fail "$1 (clipboard: $(head -c 60 "$work/copied" | tr '\n' ' '))"; fi
}

openbox --sm-disable >/dev/null 2>&1 &
pids+=("$!")
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

cd "$bin"
folder=sample/data3/1001
mapfile -t files < <(find "$folder" -maxdepth 1 -name '*.txt' -printf '%f\n' | sort)
[ "${#files[@]}" -ge 2 ] || { echo "FAIL: the sample's first notebook needs two snapshots"; exit 1; }
start_window sample
# As a desktop does with a new window: activated, the keys go to it.
timeout 5 xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 2

# The view is first in the tab order; F6 twice goes round the settings to the group list.
# A list's first row becomes current before any is chosen: Home goes there, Space chooses it.
key F6 F6
key Home space
key F6 Home space
key F6 Home space
key F6
copy_text "F6 reaches the view; Ctrl+A Ctrl+C copy the first snapshot" "$folder/${files[0]}"
# Tab is refused in the view (a beep) and leaves the focus there: the copy still works.
key Tab shift+Tab
copy_text "Tab and Shift+Tab keep the focus in the view" "$folder/${files[0]}"
# Escape leaves the view for the snapshot list; Down opens the next snapshot.
key Escape Down
key ctrl+Tab ctrl+shift+Tab
# From the snapshot list Ctrl+Tab entered the view and Ctrl+Shift+Tab left it again.
key ctrl+Tab
copy_text "Escape leaves the view; Down opens the next snapshot; Ctrl+Tab comes back" "$folder/${files[1]}"
# Round the settings and back: Ctrl+Tab to the interval field, Ctrl+Shift+Tab to the view.
key ctrl+Tab ctrl+shift+Tab
copy_text "Ctrl+Tab and Ctrl+Shift+Tab go round the settings and back to the view" "$folder/${files[1]}"

[ "$failures" -eq 0 ] && echo "all keyboard checks passed" || echo "$failures keyboard check(s) failed"
exit "$failures"
