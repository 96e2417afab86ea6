#!/usr/bin/env bash
# Configures the project once into a fresh folder and checks how that went:
# whether CMake succeeded or failed, and a line it printed. Only configures
# (no compiling), so a case costs seconds.
# Usage: configure_case.sh [--needs FILE] [--sqlite-cache none|fake]
#          --succeeds|--fails PATTERN BUILD_DIR -- CMAKE_ARGUMENTS...
#   --needs FILE         skipped (exit 77) unless FILE exists or is a
#                        program on the PATH (a cross compiler, say)
#   --sqlite-cache KIND  the folder SQLITE_CACHE_DIR names: `none`, empty
#                        (the default), or `fake`, holding the headers of
#                        two SQLite versions made before, so that no case
#                        depends on what this machine's cache holds
#   PATTERN              an extended regular expression that one line of
#                        CMake's output must match
set -euo pipefail
needs=""
sqlite_cache=none
while [ $# -gt 0 ]; do
  case $1 in
    --needs) needs=$2; shift 2 ;;
    --sqlite-cache) sqlite_cache=$2; shift 2 ;;
    --succeeds) expect=0; pattern=$2; shift 2 ;;
    --fails) expect=1; pattern=$2; shift 2 ;;
    --) shift; break ;;
    *) build_dir=$1; shift ;;
  esac
done
# A test list run against another build of the programs (under wine, from
# a package) has nothing to add here: the source tree is the same.
if [ -n "${PROGRAM_DIR:-}${PROGRAM_BIN_DIR:-}${PROGRAM_LAUNCHER:-}" ]; then
  echo "skipped: these check the source tree's configuration, not a build of the programs"
  exit 77
fi
if [ -n "$needs" ] && [ ! -e "$needs" ] && ! command -v "$needs" >/dev/null; then
  echo "skipped: $needs is not on this machine"
  exit 77
fi

rm -rf "$build_dir"
mkdir -p "$build_dir"
export SQLITE_CACHE_DIR=$build_dir/sqlite-cache
mkdir -p "$SQLITE_CACHE_DIR"
if [ "$sqlite_cache" = fake ]; then
  for version in 3.34.1-3+deb11u1 3.40.1-2+deb12u2; do
    mkdir "$SQLITE_CACHE_DIR/$version"
    echo "#define SQLITE_VERSION        \"${version%%-*}\"" >"$SQLITE_CACHE_DIR/$version/sqlite3.h"
    : >"$SQLITE_CACHE_DIR/$version/sqlite3.c"
    echo "Debian source package sqlite3 $version" >"$SQLITE_CACHE_DIR/$version/ORIGIN"
  done
fi

status=0
cmake -B "$build_dir/tree" "$@" >"$build_dir/output.txt" 2>&1 || status=1
if [ "$status" != "$expect" ]; then
  cat "$build_dir/output.txt"
  echo "CMake $([ "$status" = 0 ] && echo succeeded || echo failed), expected otherwise" >&2
  exit 1
fi
if ! tr '\n' ' ' <"$build_dir/output.txt" | grep -Eq -- "$pattern"; then
  cat "$build_dir/output.txt"
  echo "CMake's output has nothing matching: $pattern" >&2
  exit 1
fi
echo "as expected: $(grep -Eo -- "$pattern" <(tr '\n' ' ' <"$build_dir/output.txt") | head -n 1)"
