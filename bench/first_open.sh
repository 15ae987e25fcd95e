#!/usr/bin/env bash
# The first open a user waits for, as whole processes side by side: the window program opening a
# data folder whose one snapshot is W1 and saving the window as PNG, beside a read-only QTextEdit
# opening the same runs as HTML and saving its window. Runs both in turn with hyperfine.
# usage: bench/first_open.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"; runs="${2:-10}"
bin="$PWD/$build/bin"
data="$PWD/$build/w1-folder"
[ -f "$data/w1.html" ] || "$bin/first_open_folder" write "$data"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=offscreen
hyperfine --warmup 1 --runs "$runs" -N \
  -n wenlocke "$bin/wenlocke $data --screenshot $out/ours.png --select 0,0,0" \
  -n QTextEdit "$bin/first_open_folder peer $data/w1.html $out/peer.png"
