#!/usr/bin/env bash
# The manual pages against what the programs say of themselves, so that neither lags the other:
# the window program's options in --help, in its usage line and in the page's SYNOPSIS and
# OPTIONS; every command wenlocke-cli --help lists, and every option it names, in the CLI page.
# usage: tools/manual_pages_check.sh BIN_DIR MAN_DIR
set -uo pipefail
bin="$1"
man="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The long options named in the text on standard input, one a line, sorted.
options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }
# The page's section NAME (from its .SH line to the next), with roff's \- read as -.
section() { sed -n "/^\.SH $2\$/,/^\.SH /p" "$1" | sed 's/\\-/-/g'; }
same() {
  local what="$1" a="$2" b="$3"
  [ "$a" = "$b" ] || fail "$what differ:"$'\n'"$(diff <(echo "$a") <(echo "$b"))"
}

help="$(QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= "$bin/wenlocke" --help)" || fail "wenlocke --help"
usage="$(QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= "$bin/wenlocke" --bogus 2>&1 >/dev/null | grep '^usage:')"
page="$man/wenlocke.1.in"
help_options="$(grep -E '^  --' <<<"$help" | options)"
same "wenlocke --help's first line and its option list" "$(head -1 <<<"$help" | options)" \
  "$(grep -vxE -- '--(help|version)' <<<"$help_options")"
same "wenlocke --help and the usage line of a malformed command line" "$help_options" "$(options <<<"$usage")"
same "wenlocke --help and the page's OPTIONS" "$help_options" \
  "$(section "$page" OPTIONS | grep -E '^\.(B|BI) ' | options)"
same "wenlocke --help and the page's SYNOPSIS" "$help_options" "$(section "$page" SYNOPSIS | options)"

cli_help="$("$bin/wenlocke-cli" --help)" || fail "wenlocke-cli --help"
page="$man/wenlocke-cli.1.in"
commands="$(section "$page" COMMANDS | grep -E '^\.BI ')"
while read -r name; do
  grep -qE "(^\.BI \"|, |\")$name " <<<"$commands" || fail "wenlocke-cli $name is not in the page's COMMANDS"
done < <(sed -nE 's/^  wenlocke-cli ([a-z]+) .*/\1/p' <<<"$cli_help")
while read -r name; do
  grep -qE "^  wenlocke-cli $name( |\$)" <<<"$cli_help" || fail "the page lists $name, which wenlocke-cli --help does not"
done < <(grep -oE '(^\.BI "|, |" ")[a-z]+ ' <<<"$commands" | grep -oE '[a-z]+ $' | sort -u)
page_options="$(section "$page" COMMANDS | options)"
while read -r option; do
  grep -qx -- "$option" <<<"$page_options" || fail "wenlocke-cli's $option is not in the page's COMMANDS"
done < <(grep -E '^  wenlocke-cli [a-z]' <<<"$cli_help" | options)

# An entry says only what its commands take: each long option on an entry's first line is on the
# --help line of every command the entry names.
while read -r entry; do
  entry_options="$(options <<<"$entry")"
  while read -r name; do
    taken="$(grep -E "^  wenlocke-cli $name( |\$)" <<<"$cli_help" | options)"
    while read -r option; do
      [ -z "$option" ] || grep -qx -- "$option" <<<"$taken" ||
        fail "the page says wenlocke-cli $name takes $option, which its --help line does not"
    done <<<"$entry_options"
  done < <(grep -oE '(^\.BI "|, |" ")[a-z]+ ' <<<"$entry" | grep -oE '[a-z]+ $')
done <<<"$commands"

[ "$failures" -eq 0 ] && echo "manual pages: all checks passed"
exit $((failures > 0))
