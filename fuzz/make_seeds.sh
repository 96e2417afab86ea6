#!/usr/bin/env bash
# Turns transcript cases into fuzz seeds: make_seeds.sh CASES_DIR OUT_DIR.
# One seed per case file, holding its typed lines ("?- TEXT") in order, so
# that a seed replays the whole session. The escapes of the transcript
# format (\\ \r \n \t \xHH, and \c, which ends the text) are exactly those
# printf %b decodes; every text then ends its own line.
set -euo pipefail
cases=$1
out=$2
mkdir -p "$out"
for file in "$cases"/*.txt; do
  seed="$out/$(basename "$file" .txt)"
  : >"$seed"
  while IFS= read -r line; do
    [[ $line == '?- '* ]] || continue
    printf '%b' "${line:3}" >>"$seed"
    printf '\n' >>"$seed"
  done <"$file"
done
