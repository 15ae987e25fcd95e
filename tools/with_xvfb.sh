#!/usr/bin/env bash
# Runs COMMAND on a private Xvfb server, bounded in time at every step, so that a test on a real X
# server can fail but never hang: the server must answer within 20 s, the command gets LIMIT
# seconds (default 120), and the server goes when the command ends, however it ends.
#
# usage: tools/with_xvfb.sh [--limit SECONDS] COMMAND [ARG...]
set -euo pipefail

limit=120
if [ "${1:-}" = "--limit" ]; then limit=$2; shift 2; fi

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "with_xvfb: no free display number between 90 and 140"; exit 1; }

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT

export DISPLAY=":$display"
unset QT_QPA_PLATFORM
for _ in $(seq 1 200); do
    timeout 2 xdotool getdisplaygeometry >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || { echo "with_xvfb: Xvfb on :$display exited at start"; exit 1; }
    sleep 0.1
done
timeout 2 xdotool getdisplaygeometry >/dev/null 2>&1 || { echo "with_xvfb: Xvfb on :$display did not answer within 20 s"; exit 1; }

status=0
timeout --kill-after=5 "$limit" "$@" || status=$?
[ "$status" -eq 124 ] && echo "with_xvfb: $1 ran past ${limit} s and was stopped"
exit "$status"
