#!/usr/bin/env bash
# Builds the programs for Windows from the same sources, as 32-bit (PE32, in
# build-win32/) and 64-bit (PE32+, in build-win64/) executables, checks their
# images, and runs the native test list against every build this machine can
# run under wine: the tests in build/ start each program through
# PROGRAM_LAUNCHER (see tests/support/child_process.h).
#
# gui_db_app.exe gets the Win32 orvexqt5.dll beside it, which compiles in
# SQLite's source as scripts/sqlite_source.sh makes it; where that cannot
# be had it gets the recording library, and the script says so. The
# recording DLL stays in orvexqt5/recording/ for the tests that need no
# display.
#
# Each build under wine runs twice: the whole test list with no display,
# then the tests of the window on a virtual X display (Xvfb) with a wine
# desktop, one at a time, ending with a picture of the window in
# build-winNN/artifacts/.
#
# The 64-bit build always runs, under wine's 64-bit loader. The 32-bit one
# runs only where the kernel starts 32-bit programs at all; elsewhere it is
# checked for its images only, and the script says so.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/wine.sh
install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}" \
  "${WINE64_PACKAGES[@]}" "${WINE_DISPLAY_PACKAGES[@]}" "${PROBE_32BIT_PACKAGES[@]}"

jobs=$(nproc)

echo "=== SQLite source for orvexqt5.dll"
sqlite_log=$(mktemp)
if sqlite_dir=$(bash scripts/sqlite_source.sh 2>"$sqlite_log"); then
  window_library=win32
else
  sqlite_dir=""
  window_library=recording
  echo "=== orvexqt5.dll is the recording library (no window): $(tail -n 1 "$sqlite_log")"
fi
rm -f "$sqlite_log"

echo "=== build (native tests)"
cmake -S . -B build -G Ninja -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j "$jobs"

# build_windows DIR TOOLCHAIN: configures (showing where orvexqt5.dll's
# SQLite came from) and builds.
build_windows() {
  echo "=== $1"
  cmake -S . -B "$1" -G Ninja -DWARNINGS_AS_ERRORS=ON \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$2" -DORVEXQT5_SQLITE_DIR="$sqlite_dir" \
    -DORVEXQT5_LIBRARY="$window_library" |
    { [ "$window_library" = recording ] || grep '^-- orvexqt5' || true; }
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
orvexqt5/recording/orvexqt5.dll (DLL)
IMAGES
  return $status
}

# The twenty names a DLL exports, or a program imports from orvexqt5.dll,
# one a line, sorted.
exported_names() {  # exported_names OBJDUMP DLL
  "$1" -p "$2" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    awk '/^[[:space:]]*\[ *[0-9]+\]/ { print $NF }' | sort
}
imported_names() {  # imported_names OBJDUMP PROGRAM
  "$1" -p "$2" | awk '/DLL Name:/ { from_orvex = ($3 == "orvexqt5.dll"); next }
    from_orvex && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' | sort
}

# check_exports DIR OBJDUMP: gui_db_app.exe imports from orvexqt5.dll
# exactly the twenty names the DLL beside it exports (so nothing of the
# SQLite compiled into it is exported), and the recording DLL exports the
# same names.
check_exports() {
  local dir=$1 objdump=$2 imported
  imported=$(imported_names "$objdump" "$dir/gui_db_app/gui_db_app.exe")
  if [ "$(wc -l <<<"$imported")" -ne 20 ]; then
    echo "$dir: gui_db_app.exe imports $(wc -l <<<"$imported") names from orvexqt5.dll, not 20" >&2
    return 1
  fi
  local dll
  for dll in gui_db_app/orvexqt5.dll orvexqt5/recording/orvexqt5.dll; do
    if [ "$(exported_names "$objdump" "$dir/$dll")" != "$imported" ]; then
      echo "$dir/$dll: its exports differ from gui_db_app.exe's imports:" >&2
      diff <(exported_names "$objdump" "$dir/$dll") <(echo "$imported") >&2 || true
      return 1
    fi
  done
  echo "$dir: gui_db_app.exe's 20 imports match the exports of both orvexqt5.dll"
}

# test_under_wine DIR LOADER WINEARCH: the native test list against the
# programs in DIR, started by LOADER, in a prefix of their own with no
# display; then, when DIR has the Win32 library, gui_db_app's tests on a
# virtual display in another fresh prefix, and a picture of its window.
test_under_wine() {
  local dir=$1 loader=$2
  echo "=== tests of $dir under $loader"
  (
    use_fresh_wine_prefix "$loader" "$3"
    PROGRAM_DIR=$PWD/$dir PROGRAM_LAUNCHER=$loader PROGRAM_SUFFIX=.exe \
      ctest --test-dir build --output-on-failure -j "$jobs"
  )
  if [ "$window_library" != win32 ]; then
    echo "=== SKIPPED: window tests of $dir: its orvexqt5.dll is the recording library, which opens no window"
    return 0
  fi
  echo "=== window tests of $dir under $loader on a virtual display"
  (
    use_fresh_wine_prefix "$loader" "$3" "$WINE_DESKTOP_SIZE"
    PROGRAM_DIR=$PWD/$dir PROGRAM_LAUNCHER=$loader PROGRAM_SUFFIX=.exe \
      ctest --test-dir build --output-on-failure -R '^gui_db_app\.'
    bash gui_db_app/tests/screenshot.sh "$PWD/$dir/gui_db_app/gui_db_app.exe" \
      "$PWD/$dir/artifacts/gui_db_app.png" "$loader"
  )
}

# The wine desktop the window tests and the picture use.
WINE_DESKTOP_SIZE=1024x768

build_windows build-win32 toolchain-mingw32.cmake
check_images build-win32 PE32 "Intel 80386" i686-w64-mingw32-objdump
check_exports build-win32 i686-w64-mingw32-objdump
build_windows build-win64 toolchain-mingw64.cmake
check_images build-win64 PE32+ x86-64 x86_64-w64-mingw32-objdump
check_exports build-win64 x86_64-w64-mingw32-objdump

if kernel_runs_32bit_programs; then
  add_architecture i386
  install_missing "${WINE32_PACKAGES[@]}"
  test_under_wine build-win32 wine win32
else
  echo "=== SKIPPED: tests of build-win32: this machine's kernel runs no 32-bit programs (the i386 loader cannot start), so wine cannot run the 32-bit build; it was checked for its images only."
fi
test_under_wine build-win64 "$(wine64_loader)" win64
