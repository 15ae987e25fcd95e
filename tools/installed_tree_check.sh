#!/usr/bin/env bash
# Installs a build into a fresh folder and checks what a desktop needs of it: every file in its
# place, the desktop entry and the AppStream metainfo valid, the manual pages formatted without
# warnings, and the installed program answering --version and rendering the installed sample.
# usage: tools/installed_tree_check.sh BUILD_DIR VERSION
set -uo pipefail
build="$1"
version="$2"
id=org.wenlocke.Wenlocke
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$root" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

expected=(
  bin/wenlocke bin/wenlocke-cli
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/wenlocke.1.gz share/man/man1/wenlocke-cli.1.gz
  share/doc/wenlocke/copyright share/doc/wenlocke/changelog.gz
  share/wenlocke/sample/groups.txt share/wenlocke/sample/items.txt share/wenlocke/sample/lishi.ini
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "missing $file"
done
for size in 16 24 32 48 64 128 256; do
  got="$(identify -format '%wx%h' "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" 2>/dev/null)"
  [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is '$got'"
done
[ -z "$(find "$root/share/wenlocke" -name '*.py')" ] || fail "the sample's generator scripts were installed"
big="$(find "$root/share/wenlocke" -type f -size +256k)"
[ -z "$big" ] || fail "the installed sample carries benchmark files: $big"

# Hints ("more than one main category") are advice; warnings and errors fail.
out="$(desktop-file-validate "$root/share/applications/$id.desktop" 2>&1)" || fail "desktop-file-validate: $out"
grep -Eq 'error|warning' <<<"$out" && fail "desktop-file-validate: $out"
out="$(appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" 2>&1)" ||
  fail "appstreamcli validate: $out"

for page in wenlocke wenlocke-cli; do
  out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$out" ] || fail "man $page: $out"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" ||
    fail "man $page shows no NAME section"
done

[ "$("$root/bin/wenlocke" --version)" = "wenlocke $version" ] || fail "wenlocke --version"
[ "$("$root/bin/wenlocke-cli" --version)" = "wenlocke-cli $version" ] || fail "wenlocke-cli --version"
grep -q "version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" || fail "metainfo release is not $version"

shot="$root/shot.png"
QT_QPA_PLATFORM=offscreen "$root/bin/wenlocke" "$root/share/wenlocke/sample" --screenshot "$shot" --select 0,0,0 \
  2>"$root/shot.err" || fail "installed screenshot: $(cat "$root/shot.err")"
[ -s "$shot" ] || fail "no screenshot"

[ "$failures" -eq 0 ] && echo "installed tree: all checks passed"
exit $((failures > 0))
