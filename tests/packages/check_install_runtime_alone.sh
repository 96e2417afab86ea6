#!/usr/bin/env bash
# `cmake --install` of a build that made prolog_runtime alone (the preset
# `runtime`, scripts/run.sh's build) installs what it made: the runtime,
# which runs from the prefix, and the README and guides; none of the other
# programs, their library or the manual pages, none of which it built.
# Usage: check_install_runtime_alone.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
# Runs against another build (e.g. under wine) have nothing to install.
if [ -n "${PROGRAM_LAUNCHER:-}" ]; then
  echo "skipped: installs are checked on the native build"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$source_dir" && cmake --preset runtime -B "$scratch/build" >/dev/null)
cmake --build "$scratch/build" --target prolog_runtime >/dev/null
cmake --install "$scratch/build" --prefix "$scratch/prefix" >/dev/null

installed=$(cd "$scratch/prefix" && find . -type f -printf '%P\n' | grep -v '^share/doc/' | sort)
[ "$installed" = "bin/prolog_runtime
share/lintian/overrides/veduv-programs" ] || {
  echo "installed besides the guides: $installed" >&2
  exit 1
}
[ -f "$scratch/prefix/share/doc/veduv-programs/README.md" ] ||
  { echo "the README was not installed" >&2; exit 1; }
# The runtime reads one line per read: each line is written once the one
# before it was answered. Its process id is taken at once: bash unsets
# runtime_PID as soon as the program has ended, which halt. makes quick.
coproc runtime { "$scratch/prefix/bin/prolog_runtime"; }
runtime_pid=$runtime_PID
IFS= read -r -t 60 banner <&"${runtime[0]}" || true
printf 'parent(john, X).\n' >&"${runtime[1]}"
IFS= read -r -t 60 answer <&"${runtime[0]}" || true
printf 'halt.\n' >&"${runtime[1]}"
status=0
wait "$runtime_pid" || status=$?
[ "${answer%$'\r'}" = "?- X = mary." ] && [ "$status" = 0 ] ||
  { echo "the installed runtime answered '$banner', '$answer', exit $status" >&2; exit 1; }
echo "the runtime's build alone installs the runtime, which answers, and the guides"
