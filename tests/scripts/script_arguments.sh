#!/usr/bin/env bash
# Every script a user runs answers --help with its usage on standard output
# and exit code 0, and refuses a word it does not take with one line on
# standard error that gives its usage, and exit code 2; either way before
# any work: none of the programs a script's work starts (apt, cmake, the
# compilers, npm, node, wine, git) is started. Those are replaced on the
# PATH by stand-ins that note each start.
# Usage: script_arguments.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
for program in apt-get dpkg-query cmake cpack ctest ninja g++ gcc npm node git wine \
  xvfb-run Xvfb; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$program" "$scratch/started" \
    >"$scratch/bin/$program"
  chmod +x "$scratch/bin/$program"
done
export PATH=$scratch/bin:$PATH

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# One row per call: the script, then its arguments; --help is answered,
# every other row refused.
while read -r script arguments; do
  name=${script##*/}
  status=0
  # shellcheck disable=SC2086  # the arguments are words of the row
  (cd "$scratch" && bash "$source_dir/scripts/$script" $arguments \
    >"$scratch/out" 2>"$scratch/err" </dev/null) || status=$?
  call="$name $arguments"
  if [ "$arguments" = --help ]; then
    [ "$status" = 0 ] || fail "$call: exit code $status, not 0"
    [[ $(head -n 1 "$scratch/out") == "usage: $name"* ]] ||
      fail "$call: standard output does not begin with 'usage: $name': $(head -n 1 "$scratch/out")"
    [ ! -s "$scratch/err" ] || fail "$call: wrote on standard error: $(cat "$scratch/err")"
  else
    [ "$status" = 2 ] || fail "$call: exit code $status, not 2"
    [ ! -s "$scratch/out" ] || fail "$call: wrote on standard output: $(cat "$scratch/out")"
    [ "$(wc -l <"$scratch/err")" = 1 ] && grep -q "usage: $name" "$scratch/err" ||
      fail "$call: standard error is not one line with its usage: $(cat "$scratch/err")"
  fi
  if [ -s "$scratch/started" ]; then
    fail "$call: started $(tr '\n' ';' <"$scratch/started")"
    rm "$scratch/started"
  fi
done <<'CALLS'
run.sh --help
run.sh --no-such-option
run.sh build
test.sh --help
test.sh --no-such-option
test.sh -j4
web.sh --help
web.sh --no-such-option
web.sh --no-tests --no-such-option
windows.sh --help
windows.sh --no-such-option
windows.sh win16
windows.sh win32 win64
package.sh --help
package.sh --no-such-option
package.sh deb --no-such-option
package.sh first-folder second-folder
guide_pictures.sh --help
guide_pictures.sh --no-such-option
CALLS
[ "$failures" = 0 ] || exit 1
echo "every script answers --help and refuses what it does not take, before any work"
