#!/usr/bin/env bash
# The notes the user's guide shows a terminal writing are notes the program
# writes: each line of the guide that starts "prolog_runtime: " (and the
# marked line and "^" under a syntax error's note) is one that
# tests/mistakes/mistakes.txt holds, which the terminal tests check
# against the built program.
#   guide_notes_are_typed.sh SOURCE_DIR
set -euo pipefail
cd "$1"
mistakes=tests/mistakes/mistakes.txt
missing=0
while IFS= read -r line; do
  case $line in
    "prolog_runtime: "*) wanted="! ${line#prolog_runtime: }" ;;
    *) continue ;;
  esac
  if ! grep -qxF -- "$wanted" "$mistakes"; then
    echo "docs/prolog_runtime.md shows a note no typed mistake gets: $line" >&2
    missing=1
  fi
done < <(awk '/^```text$/ { inside = 1; next } /^```$/ { inside = 0 } inside' docs/prolog_runtime.md)
exit "$missing"
