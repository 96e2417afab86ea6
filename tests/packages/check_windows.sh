#!/usr/bin/env bash
# The release packages of one Windows build, checked as a user gets them:
#   .zip  the programs and orvexqt5.dll side by side as PE images of the
#         build's format; with a LAUNCHER they also run in a wine prefix of
#         their own: the runtime's transcripts and console_demo's program
#         tests, and gui_db_app, which opens its window on a virtual display
#         where the Windows release build (beside BUILD_DIR) made the Win32
#         orvexqt5.dll, else logs its calls on the recording one
#   .msi  its tables read (check_msi.sh), and those of a newer installer
#         msi.sh makes of the same files; with a LAUNCHER also installed,
#         run, upgraded to the newer one and removed in a fresh wine prefix
# Called by check_packages.sh, for the 32-bit build through the route that
# runs 32-bit programs on this machine (scripts/windows/wine.sh).
# Usage: check_windows.sh DIST_DIR BUILD_DIR BITS [LAUNCHER WINEARCH]
set -euo pipefail
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
bits=$3
launcher=${4:-}
winearch=${5:-}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/tests/packages/run_programs.sh"
. "$source_dir/scripts/windows/wine.sh"
. "$source_dir/tests/packages/check_msi.sh"

declare -A pe_format=([32]=PE32 [64]=PE32+)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=veduv-programs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The transcripts run under wine: a few that cover start-up, answers,
# assert and the ways a run ends (each start of wine takes seconds).
WINE_TRANSCRIPTS='*/startup_and_end_of_input:*/parent_facts:*/ancestor_rules:*/assert_and_retract:*/halt'

# The wine desktop gui_db_app's window opens on.
WINE_DESKTOP_SIZE=1024x768

# The zip's programs and DLL lie side by side as PE images of the right
# format; with a launcher they also run.
check_zip() {
  local zip root file desktop=""
  if [ -e "$(dirname "$build")/build-release-win$bits/orvexqt5/win32/orvexqt5.dll" ]; then
    desktop=$WINE_DESKTOP_SIZE
  fi
  echo "=== $name-$version-win$bits.zip"
  zip=$(only_match "win$bits archive" "$dist/$name-$version-win$bits.zip")
  mkdir "$scratch/win$bits"
  (cd "$scratch/win$bits" && cmake -E tar xf "$zip")
  root=$scratch/win$bits/$name-$version-win$bits
  expect_files "$root" prolog_runtime.exe console_demo.exe gui_db_app.exe \
    orvexqt5.dll doc/README.md
  expect_no_test_builds "$root"
  for file in prolog_runtime.exe console_demo.exe gui_db_app.exe orvexqt5.dll; do
    [[ $(file -b "$root/$file") == "${pe_format[$bits]} "* ]] || {
      echo "$file is not ${pe_format[$bits]}: $(file -b "$root/$file")" >&2
      return 1
    }
  done
  [ -n "$launcher" ] || return 0
  (
    use_fresh_wine_prefix "$launcher" "$winearch" $desktop
    run_test_lists "$build" "$root" "$launcher" .exe "$WINE_TRANSCRIPTS"
    if [ -n "$desktop" ]; then
      run_gui_db_app_on_win32 "$root" "$launcher"
    else
      run_gui_db_app_recorded "$root" "$launcher" .exe
    fi
  )
}

check_zip
check_msi "$bits" $launcher $winearch
