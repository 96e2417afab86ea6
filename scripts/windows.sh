#!/usr/bin/env bash
# Builds the programs as 32-bit Windows executables in build-win32/ and runs
# the native test list against them under wine: the tests in build/ start
# each program through PROGRAM_LAUNCHER (see tests/support/child_process.h).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

# wine32 is an i386 package; apt must know that architecture before it
# updates its lists.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
install_missing "${BUILD_PACKAGES[@]}" "${WINE_PACKAGES[@]}"

jobs=$(nproc)

echo "=== build (native tests)"
cmake -S . -B build -G Ninja -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j "$jobs"

echo "=== build-win32"
cmake -S . -B build-win32 -G Ninja -DWARNINGS_AS_ERRORS=ON \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw32.cmake >/dev/null
cmake --build build-win32 -j "$jobs"

# expect_pe FILE KIND: FILE is a 32-bit PE image of KIND ("(console)",
# "(GUI)" or "(DLL)") that loads no DLL of the compiler's own.
expect_pe() {
  local description
  description=$(file -b "build-win32/$1")
  if [[ $description != "PE32 executable $2"*"Intel 80386"* ]]; then
    echo "build-win32/$1: expected PE32 $2, found: $description" >&2
    return 1
  fi
  if i686-w64-mingw32-objdump -p "build-win32/$1" |
    grep -iE 'DLL Name: (libgcc|libstdc|libwinpthread)'; then
    echo "build-win32/$1: needs a compiler DLL; it should be linked in" >&2
    return 1
  fi
}
expect_pe prolog_runtime/prolog_runtime.exe "(console)"
expect_pe prolog_runtime/prolog_runtime_no_memory.exe "(console)"
expect_pe console_demo/console_demo.exe "(console)"
expect_pe gui_db_app/gui_db_app.exe "(GUI)"
expect_pe gui_db_app/gui_db_app_no_memory.exe "(GUI)"
expect_pe gui_db_app/orvexqt5.dll "(DLL)"

echo "=== tests under wine"
# A fresh prefix each run, so no state of an earlier run can hide a fault.
# No display: the programs must run without one.
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT

# Setting up the prefix takes longer than a test may; do it once up front.
# The programs need neither .NET nor the HTML engine, so wineboot is told
# not to look for their installers.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
wineserver -w

PROGRAM_DIR=$PWD/build-win32 PROGRAM_LAUNCHER=wine PROGRAM_SUFFIX=.exe \
  ctest --test-dir build --output-on-failure -j "$jobs"
