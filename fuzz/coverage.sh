#!/usr/bin/env bash
# What the fuzz corpus reaches in the runtime: fuzz/coverage.sh [DIR...]
# Builds prolog_fuzz in build-fuzz-cov with source-based coverage (the
# preset fuzz-coverage), runs
# every input of the DIRs once (default: the corpus kept in the tree and
# the seeds made from the transcript cases), and prints llvm-cov's summary
# per file of prolog_runtime/. The lines never reached are listed in
# build-fuzz-cov/fuzz/unreached.txt; fuzz/README.md says why those that
# stay so cannot be reached.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/cmake_build.sh
build=build-fuzz-cov
cmake_build fuzz-coverage >/dev/null

dirs=()
for dir in "${@:-fuzz/corpus $build/fuzz/seeds}"; do
  for each in $dir; do dirs+=("$(realpath "$each")"); done
done
out=$PWD/$build/fuzz
runtime=$PWD/prolog_runtime
rm -f "$out"/*.profraw
# -runs=0: each input once, nothing new. Inputs run in-process, so one raw
# profile holds them all.
(cd "$out" && LLVM_PROFILE_FILE="$out/corpus.profraw" ./prolog_fuzz -runs=0 \
  -timeout=10 -rss_limit_mb=2048 -max_len=12288 "${dirs[@]}" >/dev/null 2>&1)
llvm-profdata-14 merge -sparse "$out/corpus.profraw" -o "$out/corpus.profdata"
sources=("$runtime"/*.cpp)
llvm-cov-14 report "$out/prolog_fuzz" -instr-profile="$out/corpus.profdata" \
  "${sources[@]}" | sed "s|$runtime/||"
# Unreached lines: "   N|      0|text" in llvm-cov's listing.
llvm-cov-14 show "$out/prolog_fuzz" -instr-profile="$out/corpus.profdata" \
  "${sources[@]}" | awk -F'|' '
    /^\/.*:$/ { file = $0; sub(/.*\//, "", file); sub(/:$/, "", file) }
    $2 ~ /^ *0$/ { gsub(/^ +/, "", $1); print file ":" $1 ":" $3 }' \
  >"$out/unreached.txt"
echo "unreached lines: $(wc -l <"$out/unreached.txt") (listed in $out/unreached.txt)"
