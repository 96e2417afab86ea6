#!/usr/bin/env bash
# Turns transcript cases into fuzz seeds: make_seeds.sh CASES_DIR OUT_DIR.
# One seed per case file, holding its typed lines ("?- TEXT") in order, so
# that a seed replays the whole session. Repeats are written out ("#!
# repeat N" before a line, \*N{TEXT} within one); the other escapes of the
# transcript format (\\ \r \n \t \xHH, and \c, which ends the text) are
# exactly those printf %b decodes; every text then ends its own line.
set -euo pipefail
cases=$1
out=$2
mkdir -p "$out"

# Prints LINE with each \*N{TEXT} replaced by N copies of TEXT.
expand_runs() {
  local line=$1 text copies
  while [[ $line =~ ^(.*)\\\*([0-9]+)\{([^}]*)\}(.*)$ ]]; do
    copies=$(printf "%${BASH_REMATCH[2]}s" "")
    text=${BASH_REMATCH[3]}
    line=${BASH_REMATCH[1]}${copies// /$text}${BASH_REMATCH[4]}
  done
  printf '%s' "$line"
}

for file in "$cases"/*.txt; do
  seed="$out/$(basename "$file" .txt)"
  : >"$seed"
  copies=1
  while IFS= read -r line; do
    if [[ $line == '#! repeat '* ]]; then
      copies=${line#'#! repeat '}
      continue
    fi
    if [[ $line == '?- '* ]]; then
      text=$(expand_runs "${line:3}")
      for ((k = 0; k < copies; ++k)); do
        printf '%b\n' "$text" >>"$seed"
      done
    fi
    copies=1
  done <"$file"
done
