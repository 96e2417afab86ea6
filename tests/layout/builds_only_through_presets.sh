#!/usr/bin/env bash
# Each build's settings are written once, in CMakePresets.json: the scripts
# that build (scripts/, fuzz/, bench/, .ci/) configure only through a
# preset, restate none of the settings the presets hold, and call no
# compiler themselves.
#   builds_only_through_presets.sh SOURCE_DIR
set -euo pipefail
cd "$1"
settings='CMAKE_TOOLCHAIN_FILE|CMAKE_BUILD_TYPE|CMAKE_C_COMPILER|CMAKE_CXX_COMPILER|SANITIZE|WARNINGS_AS_ERRORS|BUILD_FUZZER|FUZZ_COVERAGE|RELEASE_BUILD|BUILD_TESTING|BUILD_BENCHMARKS'
# What is not a comment: a line's text before any '#' that starts a word.
found=$(grep -nE -e "-D($settings)=" -e '\bcmake +-S\b' \
  -e '(^|[;&|]) *(g\+\+|gcc|c\+\+|clang\+\+|clang|em\+\+|emcc) ' \
  scripts/*.sh scripts/*/*.sh fuzz/*.sh bench/*.sh .ci/run |
  grep -vE '^[^:]+:[0-9]+: *#' || true)
if [ -n "$found" ]; then
  echo "build settings or compiler calls outside CMakePresets.json:" >&2
  echo "$found" >&2
  exit 1
fi
