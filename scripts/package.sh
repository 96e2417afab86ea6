#!/usr/bin/env bash
# Builds release packages into dist/ (or the folder given), each made by
# CPack from a build folder that the tests also use. The kinds:
#   deb     build/        NAME_VERSION_ARCH.deb
#   tar.gz  build/        NAME-VERSION-Linux.tar.gz
#   win32   build-win32/  NAME-VERSION-win32.zip and the installer
#                         NAME-VERSION-win32.msi (scripts/msi.sh)
#   win64   build-win64/  NAME-VERSION-win64.zip and NAME-VERSION-win64.msi
#   web     build-web/    NAME-VERSION-web.zip (scripts/web.sh: the web page)
# A Windows build has the Win32 orvexqt5.dll where SQLite's source can be
# had (scripts/sqlite_source.sh), else the recording library, asked for by
# name and said so, as scripts/windows.sh builds them.
# Usage: package.sh [FOLDER] [KIND...]
#   Without a KIND, every kind. A word that names a kind is a kind; any
#   other is the folder (write ./web for a folder named like a kind).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
. scripts/cmake_build.sh

ALL_KINDS=(deb tar.gz win32 win64 web)
usage() {
  echo "usage: ${0##*/} [FOLDER] [KIND...]   KIND: ${ALL_KINDS[*]} (default: all)"
}

folder=""
kinds=()
for word in "$@"; do
  case $word in
    -h | --help) usage; exit 0 ;;
    deb | tar.gz | win32 | win64 | web) kinds+=("$word") ;;
    *)
      if [ -n "$folder" ]; then
        echo "${0##*/}: '$word' is no kind of package, and the folder is '$folder' already" >&2
        usage >&2
        exit 2
      fi
      folder=$word ;;
  esac
done
[ ${#kinds[@]} -gt 0 ] || kinds=("${ALL_KINDS[@]}")
wanted() { [[ " ${kinds[*]} " == *" $1 "* ]]; }

dist=$(mkdir -p "${folder:-dist}" && cd "${folder:-dist}" && pwd)

# package BUILD_DIR GENERATORS [cmake options...]: configures and builds
# BUILD_DIR and packs it with CPack's GENERATORS (e.g. "DEB;TGZ").
package() {
  local dir=$1 generators=$2
  shift 2
  echo "=== $dir: packages"
  cmake_build "$dir" --no-warn-unused-cli -DWARNINGS_AS_ERRORS=ON "$@"
  (cd "$dir" && cpack -G "$generators" -B "$dist" >/dev/null)
}

linux_generators=()
wanted deb && linux_generators+=(DEB)
wanted tar.gz && linux_generators+=(TGZ)
if [ ${#linux_generators[@]} -gt 0 ]; then
  install_missing "${BUILD_PACKAGES[@]}" "${QT_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
  package build "$(IFS=';'; echo "${linux_generators[*]}")"
fi

windows_kinds=()
wanted win32 && windows_kinds+=(32)
wanted win64 && windows_kinds+=(64)
if [ ${#windows_kinds[@]} -gt 0 ]; then
  install_missing "${WINDOWS_BUILD_PACKAGES[@]}"
  windows_library=win32
  sqlite_dir=$(bash scripts/sqlite_source.sh 2>/dev/null) || {
    sqlite_dir=""
    windows_library=recording
    echo "=== the Windows zips hold the recording orvexqt5.dll: SQLite's source cannot be had here"
  }
  for bits in "${windows_kinds[@]}"; do
    package "build-win$bits" ZIP -DCMAKE_TOOLCHAIN_FILE="cmake/toolchain-mingw$bits.cmake" \
      -DORVEXQT5_SQLITE_DIR="$sqlite_dir" -DORVEXQT5_LIBRARY="$windows_library"
    bash scripts/msi.sh "build-win$bits" "$dist"
  done
fi

# The web page: the single-file index.html, which works opened from disk,
# with the guides its help links to, and the plain page in site/, for serving.
if wanted web; then
  echo "=== build-web: packages"
  bash scripts/web.sh --no-tests >/dev/null
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
  web=veduv-programs-$version-web
  rm -rf "${dist:?}/$web" "$dist/$web.zip"
  mkdir "$dist/$web"
  cp build-web/index.html build-web/prolog_runtime.html build-web/web.html build-web/web.png \
    build-web/web-phone.png "$dist/$web/"
  cp -r build-web/site "$dist/$web/site"
  (cd "$dist" && cmake -E tar cf "$web.zip" --format=zip "$web")
  rm -rf "${dist:?}/$web"
fi
# CPack's working folder is of no use once the packages are made.
rm -rf "$dist/_CPack_Packages"
ls -1 "$dist"
