#!/usr/bin/env bash
# Fuzzes the runtime: fuzz/run.sh [--keep] [SECONDS [libFuzzer options...]]
# Builds build-fuzz with clang (the preset fuzz) and runs prolog_fuzz for SECONDS (default
# 120) from the corpus kept in the tree (fuzz/corpus), the seeds made from
# the transcript cases and what earlier runs on this machine found
# (build-fuzz/fuzz/corpus); then prolog_image_fuzz, a lasting image taken
# up by the session, for half as long, from the images those cases leave
# (image_seeds), fuzz/image_corpus and build-fuzz/fuzz/image_corpus. For a
# long run e.g.
#   fuzz/run.sh --keep 3600
# --keep merges what the runs found into fuzz/corpus and fuzz/image_corpus
# afterwards, keeping only
# inputs that reach something new (-merge=1), so that runs add up across
# machines; commit the result. A crash, hang or leak is written to
# build-fuzz/fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/cmake_build.sh
keep=0
if [ "${1:-}" = --keep ]; then
  keep=1
  shift
fi
seconds=${1:-120}
shift || true

build=build-fuzz
hang_seconds=30
cmake_build fuzz

dict=$PWD/fuzz/prolog.dict
top=$PWD
# Runs inside the build's fuzz directory, where -jobs also puts its logs.
cd "$build/fuzz"
mkdir -p corpus image_corpus findings
# What one execution of the kept corpus costs, the figure the work budget
# is set by (README.md).
./prolog_fuzz_speed "$top/fuzz/corpus" | head -1 | sed 's/^/kept corpus: /'

# fuzz WHAT TARGET SECONDS MAX_LEN NEW KEPT SEEDS [libFuzzer options...]:
# runs TARGET for SECONDS on inputs of up to MAX_LEN bytes, putting what it
# finds new in NEW (the first folder; the others are only read) and
# starting also from KEPT (the tree's corpus, once a --keep run has made
# the folder) and SEEDS; then prints the totals of its jobs for WHAT.
# -timeout: an input running over hang_seconds is a hang. The work budget
# (README.md) ends an input within a few milliseconds, yet on a loaded
# machine some take tens of them, and a limit of one second tripped on
# those; half a minute is reached only by a loop that never ends.
# Each job of -jobs=N logs to fuzz-N.log; the totals of all are printed.
fuzz() {
  local what=$1 target=$2 seconds=$3 max_len=$4 new=$5 kept=$6 seeds=$7 logs
  shift 7
  local kept_dirs=()
  [ -d "$kept" ] && kept_dirs=("$kept")
  rm -f fuzz-*.log
  "./$target" "$new" "${kept_dirs[@]}" "$seeds" \
    -max_total_time="$seconds" -timeout="$hang_seconds" -rss_limit_mb=2048 \
    -max_len="$max_len" -dict="$dict" -artifact_prefix=findings/ -print_final_stats=1 "$@" 2>&1 |
    tee "$new.log"
  shopt -s nullglob
  logs=("$new.log" fuzz-*.log)
  shopt -u nullglob
  awk -v what="$what" -v seconds="$seconds" '
    /^stat::number_of_executed_units:/ { runs += $2 }
    /^stat::average_exec_per_sec:/ { rate += $2 }
    END { printf "%s: %d executions in %d s, %d executions/s\n", what, runs, seconds, rate }' \
    "${logs[@]}"
}

# merge_into TARGET MAX_LEN KEPT FOUND...: merges into KEPT what the FOUND
# folders hold that reaches something new. -use_counters=0: an input is
# kept for an edge no other reaches, not for reaching a known one a new
# number of times, so the corpus stays small.
merge_into() {
  local target=$1 max_len=$2 kept=$3
  shift 3
  mkdir -p "$kept"
  "./$target" -merge=1 -use_counters=0 -timeout="$hang_seconds" \
    -rss_limit_mb=2048 -max_len="$max_len" "$kept" "$@"
}

# Query lines: -max_len is two full query lines and more, so facts made by
# one line meet the next. Images: the largest seed (an image whose
# StoreHeap is full, some 280 KB) fits their -max_len; they get half as
# long.
line_max_len=12288
image_max_len=300000
fuzz fuzzing prolog_fuzz "$seconds" "$line_max_len" corpus "$top/fuzz/corpus" seeds "$@"
fuzz "fuzzing the images" prolog_image_fuzz "$(((seconds + 1) / 2))" "$image_max_len" \
  image_corpus "$top/fuzz/image_corpus" image_seeds "$@"
if [ "$keep" = 1 ]; then
  merge_into prolog_fuzz "$line_max_len" "$top/fuzz/corpus" corpus seeds
  merge_into prolog_image_fuzz "$image_max_len" "$top/fuzz/image_corpus" image_corpus image_seeds
fi
