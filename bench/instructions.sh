#!/usr/bin/env bash
# Instructions per iteration of each micro-benchmark (prolog_bench), counted
# by callgrind, for one or more builds side by side, with the ratio of each
# later build to the first: the same benchmark in two builds (the code
# before a change and after it) compared on a count that does not move with
# the machine's load.
#   bench/instructions.sh BUILD_DIR [BUILD_DIR...] [-- REGEX]
#
# callgrind counts only inside the benchmark's own function, which runs once
# per trial run of Google Benchmark: its set-up and the timed loop. Google
# Benchmark's log (--v=2) names every trial run's iterations. Two processes
# that make the same number of trial runs but more iterations in all differ
# by the timed loop alone, so the difference of their counts divided by the
# difference of their iterations is the instructions of one iteration (a few
# processes are run with growing minimum times to find two such).
set -euo pipefail
cd "$(dirname "$0")/.."
builds=()
filter=.
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then filter=$2; break; fi
  builds+=("$1")
  shift
done
[ ${#builds[@]} -gt 0 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...] [-- REGEX]" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# counted BUILD NAME MIN_TIME: "RUNS ITERATIONS INSTRUCTIONS" of one process.
counted() {
  local bench=$1/bench/micro/prolog_bench name=$2 function=${2%%/*}
  valgrind -q --tool=callgrind --callgrind-out-file="$work/cg" \
    --collect-atstart=no --toggle-collect="*::$function(*" \
    "$bench" --benchmark_filter="^$name\$" --benchmark_min_time="$3" --v=2 \
    >/dev/null 2>"$work/log"
  local instructions
  instructions=$(awk '$1 == "summary:" { print $2 }' "$work/cg")
  awk -v want="$name" -v instructions="$instructions" '
    $3 == "Running" && $4 == want { runs++; iterations += $6 }
    END { print runs, iterations, instructions }' "$work/log"
}

# per_iteration BUILD NAME: the instructions of one iteration, from the two
# processes of a few that make as many trial runs as each other and differ
# most in iterations; "?" when no two make as many trial runs.
per_iteration() {
  for min_time in 0.04 0.08 0.16 0.32; do
    counted "$1" "$2" "$min_time"
  done | awk '
    { runs[NR] = $1; iterations[NR] = $2; instructions[NR] = $3 }
    END {
      best = 0
      for (i = 1; i <= NR; i++) for (j = 1; j <= NR; j++) {
        n = iterations[j] - iterations[i]
        if (runs[i] == runs[j] && n > best) {
          best = n
          per = (instructions[j] - instructions[i]) / n
        }
      }
      if (best > 0) printf "%.0f", per; else printf "?"
    }'
}

for build in "${builds[@]}"; do
  cmake --build "$build" --target prolog_bench >/dev/null
done
printf '%-45s' benchmark
for build in "${builds[@]}"; do printf ' %14s' "$(basename "$(cd "$build/.." && pwd)")/$(basename "$build")"; done
printf '\n'
while read -r name; do
  printf '%-45s' "$name"
  first=
  for build in "${builds[@]}"; do
    if ! "$build/bench/micro/prolog_bench" --benchmark_list_tests | grep -qx "$name"; then
      printf ' %14s' -
      continue
    fi
    count=$(per_iteration "$build" "$name")
    if [ -z "$first" ]; then
      first=$count
      printf ' %14s' "$count"
    else
      printf ' %14s' "$count ($(awk -v a="$count" -v b="$first" \
        'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.3f", a / b; else printf "?" }'))"
    fi
  done
  printf '\n'
done < <("${builds[0]}/bench/micro/prolog_bench" --benchmark_list_tests | grep -E -- "$filter")
