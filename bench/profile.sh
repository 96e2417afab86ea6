#!/usr/bin/env bash
# Where prolog_runtime spends the scripted session (make_session.sh):
# its system calls (strace), the instructions of each phase of the script
# (callgrind on growing prefixes of it), and the costliest functions.
#   bench/profile.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/cmake_build.sh
build=${1:-build}
cmake_build all -B "$build" -- prolog_runtime session_driver >/dev/null
runtime=$build/prolog_runtime/prolog_runtime
driver=$build/bench/session/session_driver
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make_session.sh ours session >"$work/session"

# once SCRIPT TOOL...: one lockstep run of the runtime under a tool.
once() {
  local script=$1
  shift
  "$driver" --runs 1 --warmup 0 "$script" -- "$@" "$runtime" >/dev/null
}

echo "System calls of one session:"
once "$work/session" strace -f -c -o "$work/strace"
grep -E ' (read|write)$' "$work/strace"

echo
echo "Instructions (callgrind) per phase of the session; start-up and halt"
echo "count in the first:"
previous=0
while read -r end phase; do
  { head -n "$end" "$work/session"; echo "halt."; } >"$work/prefix"
  once "$work/prefix" valgrind -q --tool=callgrind --callgrind-out-file="$work/cg"
  total=$(callgrind_annotate "$work/cg" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  printf '%12d  %s\n' $((total - previous)) "$phase"
  previous=$total
done < <(bench/make_session.sh ours phases)
echo
echo "Costliest functions of the whole session (self instructions):"
callgrind_annotate "$work/cg" | sed -n '/file:function/,$p' | sed -n '3,17p' |
  sed "s| \[.*||; s|$PWD/||"
