#!/usr/bin/env bash
# Builds the programs for Windows from the same sources, as 32-bit (PE32, in
# build-win32/) and 64-bit (PE32+, in build-win64/) executables, checks their
# images, and runs the native test list against each build under wine: the
# tests in build/ start each program through PROGRAM_LAUNCHER (see
# tests/support/child_process.h).
# Usage: windows.sh [win32|win64]   (one width; without one, both)
#
# Each width is built with its preset (CMakePresets.json: win32, win64).
# gui_db_app.exe gets the Win32 orvexqt5.dll beside it, which compiles in
# SQLite's source as scripts/windows/sqlite_source.sh makes it; where that
# cannot be had it gets the recording library (ORVEXQT5_LIBRARY is
# real-or-recording: the build chooses, and says which and why). The
# recording DLL stays in orvexqt5/recording/ for the tests that need no
# display.
#
# Each build under wine runs twice (scripts/windows/wine_tests.sh): the
# whole test list with no display, then, with the Win32 library, the tests
# of the window on a virtual X display (Xvfb) with a wine desktop, one at a
# time, ending with a picture of the window in build-winNN/artifacts/.
#
# The 64-bit build runs under wine's 64-bit loader. The 32-bit one runs
# under wine's 32-bit loader: directly where the kernel runs 32-bit
# programs, else each 32-bit program under QEMU's user-mode emulator,
# registered for them in a namespace of its own (scripts/windows/wine.sh,
# choose_32bit_route). One line says which route ran, and how long each
# build's tests took.
set -euo pipefail
USAGE="usage: windows.sh [--help] [win32|win64]"
HELP="Installs what is missing, builds the Windows programs in build-win32/ and build-win64/
(or the one width named) and runs the native test list against them under wine."
. "$(dirname "$0")/lib/usage.sh"
case ${1:-} in
  "") widths=(32 64) ;;
  win32) widths=(32) ;;
  win64) widths=(64) ;;
  -h | --help) show_usage_and_exit ;;
  *) refuse_argument "$1" ;;
esac
[ $# -le 1 ] || refuse_argument "$2"
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
. scripts/lib/cmake_build.sh
. scripts/windows/wine.sh
install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}" \
  "${WINE64_PACKAGES[@]}" "${WINE_DISPLAY_PACKAGES[@]}" "${PROBE_32BIT_PACKAGES[@]}"

echo "=== SQLite source for orvexqt5.dll"
sqlite_log=$(mktemp)
bash scripts/windows/sqlite_source.sh >/dev/null 2>"$sqlite_log" ||
  echo "=== SQLite's source cannot be had: $(tail -n 1 "$sqlite_log")"
rm -f "$sqlite_log"

echo "=== build (native tests)"
cmake_build all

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

# The calls of the orvexqt5 API, one a line, sorted: the names of the one
# list of them in its header (ORVEXQT5_CALLS).
api_names() {
  sed -n 's/^ *X([^,]*, *\(ZOdudUd[A-Za-z]*\),.*/\1/p' orvexqt5/include/orvexqt5_api.h | sort
}
# The names a DLL exports, or a program imports from orvexqt5.dll, one a
# line, sorted.
exported_names() {  # exported_names OBJDUMP DLL
  "$1" -p "$2" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    awk '/^[[:space:]]*\[ *[0-9]+\]/ { print $NF }' | sort
}
imported_names() {  # imported_names OBJDUMP PROGRAM
  "$1" -p "$2" | awk '/DLL Name:/ { from_orvex = ($3 == "orvexqt5.dll"); next }
    from_orvex && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }' | sort
}

# check_exports DIR OBJDUMP: gui_db_app.exe imports from orvexqt5.dll
# exactly the calls of the API header, and both orvexqt5.dll export exactly
# those (so nothing of the SQLite compiled into one is exported).
check_exports() {
  local dir=$1 objdump=$2 api image names
  api=$(api_names)
  for image in gui_db_app/gui_db_app.exe gui_db_app/orvexqt5.dll orvexqt5/recording/orvexqt5.dll; do
    if [[ $image == *.exe ]]; then
      names=$(imported_names "$objdump" "$dir/$image")
    else
      names=$(exported_names "$objdump" "$dir/$image")
    fi
    if [ "$names" != "$api" ]; then
      echo "$dir/$image: its orvexqt5 names differ from the calls of orvexqt5_api.h:" >&2
      diff <(echo "$names") <(echo "$api") >&2 || true
      return 1
    fi
  done
  echo "$dir: gui_db_app.exe imports, and both orvexqt5.dll export, the $(wc -l <<<"$api") calls of orvexqt5_api.h"
}

# What each width's images are: `file`'s name of the format and the
# machine, and the objdump that reads them.
declare -A format=([32]=PE32 [64]=PE32+)
declare -A machine=([32]="Intel 80386" [64]=x86-64)
declare -A objdump=([32]=i686-w64-mingw32-objdump [64]=x86_64-w64-mingw32-objdump)

for bits in "${widths[@]}"; do
  echo "=== build-win$bits"
  cmake_build "win$bits" -DORVEXQT5_LIBRARY=real-or-recording
  check_images "build-win$bits" "${format[$bits]}" "${machine[$bits]}" "${objdump[$bits]}"
  check_exports "build-win$bits" "${objdump[$bits]}"
done

# timed WHAT COMMAND...: runs COMMAND and says how long it took.
timed() {
  local what=$1 started=$SECONDS
  shift
  "$@"
  echo "=== $what: $((SECONDS - started)) s"
}

for bits in "${widths[@]}"; do
  if [ "$bits" = 64 ]; then
    timed "tests of build-win64" \
      bash scripts/windows/wine_tests.sh build-win64 "$(wine64_loader)" win64
    continue
  fi
  choose_32bit_route build-win32
  if [ "$WINE32_ROUTE" = none ]; then
    echo "=== SKIPPED: tests of build-win32: $WINE32_ROUTE_WHY; it was checked for its images only."
    continue
  fi
  add_architecture i386
  install_missing "${WINE32_PACKAGES[@]}"
  timed "tests of build-win32 ($WINE32_ROUTE)" on_32bit_route \
    bash scripts/windows/wine_tests.sh build-win32 "$(wine32_loader)" win32
done
