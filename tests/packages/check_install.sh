#!/usr/bin/env bash
# Installs a build into a fresh prefix and runs the programs from there, as
# a user would: nothing in the environment points back at the build tree.
# Then adds the testing component and picks its recording library through
# LD_LIBRARY_PATH, which the installed program's RUNPATH still allows.
# Last, installs each component alone into a prefix of its own: exactly
# its files.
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
# Each component alone: the files it installs, as paths below the prefix
# (the library's folder and the guides by pattern).
declare -A component_files=(
  [runtime]="bin/prolog_runtime share/man/man1/prolog_runtime.1.gz"
  [gui]="bin/gui_db_app lib/*/veduv-programs/liborvexqt5.so share/man/man1/gui_db_app.1.gz"
  [demo]="bin/console_demo share/man/man1/console_demo.1.gz"
  [docs]="share/doc/veduv-programs/* share/doc/veduv-programs/docs/* share/lintian/overrides/veduv-programs")
for component in runtime gui demo docs; do
  rm -rf "$scratch/$component"
  cmake --install "$build" --prefix "$scratch/$component" --component "$component" >/dev/null
  unexpected=$(cd "$scratch/$component" && find . -type f -printf '%P\n' | while read -r file; do
    matched=no
    for pattern in ${component_files[$component]}; do
      # shellcheck disable=SC2053  # a pattern, matched as one
      [[ $file == $pattern ]] && matched=yes
    done
    [ "$matched" = yes ] || echo "$file"
  done)
  [ -z "$unexpected" ] || { echo "the component $component installs $unexpected" >&2; exit 1; }
  for pattern in ${component_files[$component]}; do
    compgen -G "$scratch/$component/$pattern" >/dev/null ||
      { echo "the component $component installs nothing like $pattern" >&2; exit 1; }
  done
done
echo "install into $prefix: all checks passed"
