#!/usr/bin/env bash
# Runs the micro-benchmarks (prolog_bench) and prints their medians, then
# the whole ancestor query against the floor of its write() calls alone.
#   bench/micro.sh [BUILD_DIR] [extra Google Benchmark flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/cmake_build.sh
build=${1:-build}
shift || true
cmake_build all -B "$build" -- prolog_bench >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT

"$build/bench/micro/prolog_bench" --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true --benchmark_out="$json" \
  --benchmark_out_format=json "$@" 2>/dev/null | grep -v -e '_mean ' -e '_stddev ' -e '_cv '

# median_ns NAME: the median real time of a benchmark, in ns.
median_ns() {
  awk -v want="\"$1_median\"," '
    $1 == "\"name\":" { found = ($2 == want) }
    found && $1 == "\"real_time\":" { sub(",", "", $2); print $2; exit }' "$json"
}
query=$(median_ns BM_query_ancestor)
floor=$(median_ns BM_write_floor_of_ancestor)
if [ -n "$query" ] && [ -n "$floor" ]; then
  awk -v q="$query" -v f="$floor" 'BEGIN {
    printf "\nancestor(X, Y). answered in %.0f ns; its write() calls alone take %.0f ns: %.2fx the floor\n", q, f, q / f }'
fi
