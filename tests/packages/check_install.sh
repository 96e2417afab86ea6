#!/usr/bin/env bash
# Installs a build into a fresh prefix and runs the programs from there, as
# a user would: nothing in the environment points back at the build tree.
# Then adds the testing component and picks its recording library through
# LD_LIBRARY_PATH, which the installed program's RUNPATH still allows.
# Usage: check_install.sh BUILD_DIR DEFAULT_LIBRARY   (qt or recording)
set -euo pipefail
build=$(cd "$1" && pwd)
default_library=$2
# Runs against another build (e.g. under wine) have nothing to install.
if [ -n "${PROGRAM_LAUNCHER:-}" ]; then
  echo "skipped: installs are checked on the native build"
  exit 77
fi
. "$(dirname "$0")/run_programs.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
expect_files "$prefix" bin/prolog_runtime bin/console_demo bin/gui_db_app \
  share/doc/veduv-programs/README.md share/doc/veduv-programs/copyright \
  share/doc/veduv-programs/changelog.gz
expect_man_pages "$prefix"
expect_no_test_builds "$prefix"
for guide in "$(dirname "$0")"/../../docs/*.md; do
  expect_files "$prefix" "share/doc/veduv-programs/docs/$(basename "$guide")"
done
readelf -d "$prefix/bin/gui_db_app" | grep -q 'RUNPATH.*\$ORIGIN/\.\./lib' || {
  echo "gui_db_app has no RUNPATH relative to itself" >&2
  exit 1
}

run_test_lists "$build" "$prefix/bin"
if [ "$default_library" = qt ]; then
  run_gui_db_app_on_qt "$prefix" "$prefix/bin"
  cmake --install "$build" --prefix "$prefix" --component testing >/dev/null
  recording=$(find "$prefix" -path '*/orvexqt5-recording/liborvexqt5.so')
  [ -n "$recording" ] || {
    echo "the testing component installed no recording library" >&2
    exit 1
  }
  run_gui_db_app_recorded "$prefix/bin" "" "" \
    "LD_LIBRARY_PATH=$(dirname "$recording")"
else
  run_gui_db_app_recorded "$prefix/bin" "" ""
fi
echo "install into $prefix: all checks passed"
