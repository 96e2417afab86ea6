#!/usr/bin/env bash
# Makes the Windows installer of a Windows build (cmake/make_msi.cmake):
# the build's default install, stripped as in the zips, packed by Debian's
# wixl into DIST_DIR/NAME-VERSION-winBITS.msi. VERSION (default: the
# project's) lets the tests make a newer installer of the same files.
# Usage: msi.sh BUILD_DIR DIST_DIR [VERSION]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/scripts/lib/deps.sh"
install_missing "${MSI_PACKAGES[@]}"

build=$(cd "$1" && pwd)
dist=$(mkdir -p "$2" && cd "$2" && pwd)
[ -f "$build/msi_settings.cmake" ] ||
  { echo "$build is no Windows build: it has no msi_settings.cmake" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/files" --strip >/dev/null
cmake -DSETTINGS="$build/msi_settings.cmake" -DSTAGE="$work/files" -DDIST="$dist" \
  ${3:+-DMSI_VERSION="$3"} -P "$source_dir/cmake/make_msi.cmake"
