#!/usr/bin/env bash
# Fuzzes the runtime: fuzz/run.sh [--keep] [SECONDS [libFuzzer options...]]
# Builds build-fuzz with clang and runs prolog_fuzz for SECONDS (default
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
cmake_build "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZER=ON \
  -- prolog_fuzz prolog_fuzz_speed prolog_fuzz_seeds prolog_image_fuzz prolog_image_fuzz_seeds

dict=$PWD/fuzz/prolog.dict
kept=$PWD/fuzz/corpus
# The kept images, once a --keep run has made the folder.
kept_images=()
[ -d fuzz/image_corpus ] && kept_images=("$PWD/fuzz/image_corpus")
top=$PWD
# Runs inside the build's fuzz directory, where -jobs also puts its logs.
cd "$build/fuzz"
mkdir -p corpus image_corpus findings
# What one execution of the kept corpus costs, the figure the work budget
# is set by (README.md).
./prolog_fuzz_speed "$kept" | head -1 | sed 's/^/kept corpus: /'
# -timeout: an input running over hang_seconds is a hang. The work budget
# (README.md) ends an input within a few milliseconds, yet on a loaded
# machine some take tens of them, and a limit of one second tripped on
# those; half a minute is reached only by a loop that never ends.
# -max_len: two full query lines and more, so facts made by one line meet
# the next. New inputs go to corpus/ (the first directory); the others are
# only read.
# Each job of -jobs=N logs to fuzz-N.log; the totals of all are printed.
rm -f fuzz-*.log
./prolog_fuzz corpus "$kept" seeds \
  -max_total_time="$seconds" -timeout="$hang_seconds" -rss_limit_mb=2048 \
  -max_len=12288 -dict="$dict" -artifact_prefix=findings/ -print_final_stats=1 "$@" 2>&1 |
  tee run.log
shopt -s nullglob
logs=(run.log fuzz-*.log)
shopt -u nullglob
awk -v seconds="$seconds" '
  /^stat::number_of_executed_units:/ { runs += $2 }
  /^stat::average_exec_per_sec:/ { rate += $2 }
  END { printf "fuzzing: %d executions in %d s, %d executions/s\n", runs, seconds, rate }' \
  "${logs[@]}"
# The images: the largest seed (an image whose StoreHeap is full, some
# 280 KB) fits -max_len.
image_seconds=$(((seconds + 1) / 2))
rm -f fuzz-*.log
./prolog_image_fuzz image_corpus "${kept_images[@]}" image_seeds \
  -max_total_time="$image_seconds" -timeout="$hang_seconds" -rss_limit_mb=2048 \
  -max_len=300000 -dict="$dict" -artifact_prefix=findings/ -print_final_stats=1 "$@" 2>&1 |
  tee image_run.log
shopt -s nullglob
image_logs=(image_run.log fuzz-*.log)
shopt -u nullglob
awk -v seconds="$image_seconds" '
  /^stat::number_of_executed_units:/ { runs += $2 }
  /^stat::average_exec_per_sec:/ { rate += $2 }
  END { printf "fuzzing the images: %d executions in %d s, %d executions/s\n", runs, seconds, rate }' \
  "${image_logs[@]}"
# -use_counters=0: an input is kept for an edge no other reaches, not for
# reaching a known one a new number of times, so the corpus stays small.
if [ "$keep" = 1 ]; then
  ./prolog_fuzz -merge=1 -use_counters=0 -timeout="$hang_seconds" \
    -rss_limit_mb=2048 -max_len=12288 "$kept" corpus seeds
  mkdir -p "$top/fuzz/image_corpus"
  ./prolog_image_fuzz -merge=1 -use_counters=0 -timeout="$hang_seconds" \
    -rss_limit_mb=2048 -max_len=300000 "$top/fuzz/image_corpus" image_corpus image_seeds
fi
