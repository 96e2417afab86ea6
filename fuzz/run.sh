#!/usr/bin/env bash
# Fuzzes the runtime: fuzz/run.sh [SECONDS [libFuzzer options...]]
# Builds build-fuzz with clang, seeds it from the transcript cases and runs
# prolog_fuzz for SECONDS (default 120), for a long run e.g.
#   fuzz/run.sh 3600 -jobs=2 -workers=2
# The corpus grown so far stays in build-fuzz/fuzz/corpus for the next run;
# a crash, hang or leak is written to build-fuzz/fuzz/findings/ and fails
# the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
shift || true

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZER=ON >/dev/null
cmake --build "$build" --target prolog_fuzz prolog_fuzz_seeds

dict=$PWD/fuzz/prolog.dict
# Runs inside the build's fuzz directory, where -jobs also puts its logs.
cd "$build/fuzz"
mkdir -p corpus findings
# -timeout=1: an input running over a second is a hang. -max_len: two full
# query lines and more, so facts made by one line meet the next. New
# inputs go to corpus/ (the first directory); seeds/ is only read.
./prolog_fuzz corpus seeds \
  -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len=12288 \
  -dict="$dict" -artifact_prefix=findings/ -print_final_stats=1 "$@"
