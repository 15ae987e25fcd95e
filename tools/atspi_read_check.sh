#!/usr/bin/env bash
# Reads the window over AT-SPI as a screen reader on a Linux desktop does: a private D-Bus
# session with its own accessibility bus, "wenlocke sample --select 0,0,0" with Qt's bridge on,
# and tools/atspi_read_check.py (pyatspi) as the listener. It checks the frame, the names of
# the lists, the settings fields and the view, the view's text against "wenlocke-cli text",
# lines on screen, words, the caret events of keys, a selection set by the client, and the find
# bar's names and counts as they are heard, each step of review (Ctrl+D, F7) as a sentence, and
# the list of changes (Ctrl+Shift+L) read row by row as those sentences.
# Opt-in (not a ctest): needs at-spi2-core, python3-pyatspi and dbus.
#
# usage: tools/with_xvfb.sh tools/atspi_read_check.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# A private session bus, gone with this script, so that nothing of the caller's desktop listens.
if [ -z "${ATSPI_CHECK_PRIVATE_BUS:-}" ]; then
    ATSPI_CHECK_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
# shellcheck source=tools/x11_check_common.sh
source "$here/x11_check_common.sh"

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=("$!")
sleep 1

"$bin/wenlocke-cli" text "$bin/sample/data3/1001/20240311081502.txt" -o "$work/expected.txt"
cd "$bin"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_window sample --select 0,0,0
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1

status=0
timeout 60 /usr/bin/python3 "$here/atspi_read_check.py" "$window" "$work/expected.txt" || status=$?
[ "$status" -eq 0 ] && echo "all AT-SPI checks passed" || echo "$status AT-SPI check(s) failed"
exit "$status"
