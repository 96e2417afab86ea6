#!/usr/bin/env bash
# Builds the programs for Windows from the same sources, as 32-bit (PE32, in
# build-win32/) and 64-bit (PE32+, in build-win64/) executables, checks their
# images, and runs the native test list against every build this machine can
# run under wine: the tests in build/ start each program through
# PROGRAM_LAUNCHER (see tests/support/child_process.h).
#
# The 64-bit build always runs, under wine's 64-bit loader. The 32-bit one
# runs only where the kernel starts 32-bit programs at all; elsewhere it is
# checked for its images only, and the script says so.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/wine.sh
install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}" \
  "${WINE64_PACKAGES[@]}" "${PROBE_32BIT_PACKAGES[@]}"

jobs=$(nproc)

echo "=== build (native tests)"
cmake -S . -B build -G Ninja -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j "$jobs"

# build_windows DIR TOOLCHAIN
build_windows() {
  echo "=== $1"
  cmake -S . -B "$1" -G Ninja -DWARNINGS_AS_ERRORS=ON \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$2" >/dev/null
  cmake --build "$1" -j "$jobs"
}

# check_images DIR FORMAT MACHINE OBJDUMP: every program and the library in
# DIR is a FORMAT ("PE32" or "PE32+") image for MACHINE of the right kind,
# and loads no DLL of the compiler's own.
check_images() {
  local dir=$1 format=$2 machine=$3 objdump=$4
  local file kind description status=0
  while read -r file kind; do
    description=$(file -b "$dir/$file")
    if [[ $description != "$format executable $kind"*"$machine"* ]]; then
      echo "$dir/$file: expected $format $kind for $machine, found: $description" >&2
      status=1
    fi
    if "$objdump" -p "$dir/$file" |
      grep -iE 'DLL Name: (libgcc|libstdc|libwinpthread)'; then
      echo "$dir/$file: needs a compiler DLL; it should be linked in" >&2
      status=1
    fi
  done <<'IMAGES'
prolog_runtime/prolog_runtime.exe (console)
prolog_runtime/prolog_runtime_no_memory.exe (console)
console_demo/console_demo.exe (console)
gui_db_app/gui_db_app.exe (GUI)
gui_db_app/gui_db_app_no_memory.exe (GUI)
gui_db_app/orvexqt5.dll (DLL)
IMAGES
  return $status
}

# test_under_wine DIR LOADER WINEARCH: the native test list against the
# programs in DIR, started by LOADER, in a prefix of their own.
test_under_wine() {
  local dir=$1 loader=$2
  echo "=== tests of $dir under $loader"
  (
    use_fresh_wine_prefix "$loader" "$3"
    PROGRAM_DIR=$PWD/$dir PROGRAM_LAUNCHER=$loader PROGRAM_SUFFIX=.exe \
      ctest --test-dir build --output-on-failure -j "$jobs"
  )
}

build_windows build-win32 toolchain-mingw32.cmake
check_images build-win32 PE32 "Intel 80386" i686-w64-mingw32-objdump
build_windows build-win64 toolchain-mingw64.cmake
check_images build-win64 PE32+ x86-64 x86_64-w64-mingw32-objdump

if kernel_runs_32bit_programs; then
  add_architecture i386
  install_missing "${WINE32_PACKAGES[@]}"
  test_under_wine build-win32 wine win32
else
  echo "=== SKIPPED: tests of build-win32: this machine's kernel runs no 32-bit programs (the i386 loader cannot start), so wine cannot run the 32-bit build; it was checked for its images only."
fi
test_under_wine build-win64 "$(wine64_loader)" win64
