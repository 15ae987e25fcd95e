#!/usr/bin/env bash
# Runs COMMAND on a private Xvfb server, bounded in time at every step, so that a test on a real X
# server can fail but never hang: the server must answer within 20 s, the command gets LIMIT
# seconds (default 120), and the server goes when the command ends, however it ends.
#
# The server picks its own display number (-displayfd) and reports it once it listens: two
# wrappers started in the same instant then get two servers, where probing for a free lock file
# would let both choose the same number.
#
# usage: tools/with_xvfb.sh [--limit SECONDS] COMMAND [ARG...]
set -euo pipefail

limit=120
if [ "${1:-}" = "--limit" ]; then limit=$2; shift 2; fi

fifo_dir=$(mktemp -d)
server=""
stop_server() {
    [ -n "$server" ] && { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
    rm -rf "$fifo_dir"
}
trap stop_server EXIT

# Opened for reading and writing, the fifo never blocks its opener, and the read below is bounded.
mkfifo "$fifo_dir/display"
exec {display_fd}<>"$fifo_dir/display"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!

display=""
read -r -t 20 -u "$display_fd" display || true
exec {display_fd}<&-
if [ -z "$display" ]; then
    kill -0 "$server" 2>/dev/null && echo "with_xvfb: Xvfb did not answer within 20 s" \
                                  || echo "with_xvfb: Xvfb exited at start"
    exit 1
fi

export DISPLAY=":$display"
unset QT_QPA_PLATFORM
timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "with_xvfb: Xvfb on :$display does not answer"; exit 1; }

status=0
timeout --kill-after=5 "$limit" "$@" || status=$?
[ "$status" -eq 124 ] && echo "with_xvfb: $1 ran past ${limit} s and was stopped"
exit "$status"
