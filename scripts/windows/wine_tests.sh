#!/usr/bin/env bash
# Runs the native test list (in build/) against the Windows programs of one
# build, started by a wine loader, in a prefix of their own with no display;
# then, where the build's orvexqt5.dll is the Win32 library (as its
# configure step chose, ORVEXQT5_WINDOW_LIBRARY in its cache), gui_db_app's
# tests again in another fresh prefix on a virtual X display, one test at a
# time, and a picture of its window in DIR/artifacts/gui_db_app.png.
# Called by scripts/windows.sh, directly or through the route that runs
# 32-bit programs on this machine (scripts/windows/wine.sh, on_32bit_route).
# Usage: wine_tests.sh DIR LOADER WINEARCH
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/windows/wine.sh
dir=$1
loader=$2
winearch=$3
window_library=$(sed -n 's/^ORVEXQT5_WINDOW_LIBRARY:INTERNAL=//p' "$dir/CMakeCache.txt")
jobs=$(nproc)

# The wine desktop the window tests and the picture use.
WINE_DESKTOP_SIZE=1024x768

echo "=== tests of $dir under $loader"
(
  use_fresh_wine_prefix "$loader" "$winearch"
  PROGRAM_DIR=$PWD/$dir PROGRAM_LAUNCHER=$loader PROGRAM_SUFFIX=.exe \
    ctest --test-dir build --output-on-failure -j "$jobs"
)
if [ "$window_library" != win32 ]; then
  echo "=== SKIPPED: window tests of $dir: its orvexqt5.dll is the recording library, which opens no window"
  exit 0
fi
echo "=== window tests of $dir under $loader on a virtual display"
(
  use_fresh_wine_prefix "$loader" "$winearch" "$WINE_DESKTOP_SIZE"
  PROGRAM_DIR=$PWD/$dir PROGRAM_LAUNCHER=$loader PROGRAM_SUFFIX=.exe \
    ctest --test-dir build --output-on-failure -R '^gui_db_app\.'
  bash gui_db_app/tests/screenshot.sh "$PWD/$dir/gui_db_app/gui_db_app.exe" \
    "$PWD/$dir/artifacts/gui_db_app.png" "$loader"
)
