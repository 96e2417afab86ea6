#!/usr/bin/env bash
# Builds the release packages into dist/ (or the folder given), each made by
# CPack from a build folder that the tests also use:
#   build/        NAME-VERSION-Linux.tar.gz and NAME_VERSION_ARCH.deb
#   build-win32/  NAME-VERSION-win32.zip   (cmake/toolchain-mingw32.cmake)
#   build-win64/  NAME-VERSION-win64.zip   (cmake/toolchain-mingw64.cmake)
#                 and beside each Windows zip the installer
#                 NAME-VERSION-winBITS.msi of the same build (scripts/msi.sh)
#   build-web/    NAME-VERSION-web.zip     (scripts/web.sh: the web page)
# A Windows build is made for each toolchain file present, with the Win32
# orvexqt5.dll where SQLite's source can be had (scripts/sqlite_source.sh),
# else with the recording library, as scripts/windows.sh builds them.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}" "${QT_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" \
  "${WINDOWS_BUILD_PACKAGES[@]}"

dist=$(mkdir -p "${1:-dist}" && cd "${1:-dist}" && pwd)
jobs=$(nproc)

package() {  # package BUILD_DIR [cmake options...]
  local dir=$1
  shift
  echo "=== $dir: packages"
  cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli -DWARNINGS_AS_ERRORS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && cpack -B "$dist" >/dev/null)
}

package build
windows_library=win32
sqlite_dir=$(bash scripts/sqlite_source.sh 2>/dev/null) || {
  sqlite_dir=""
  windows_library=recording
  echo "=== the Windows zips hold the recording orvexqt5.dll: SQLite's source cannot be had here"
}
for toolchain in cmake/toolchain-mingw*.cmake; do
  bits=${toolchain#cmake/toolchain-mingw}
  bits=${bits%.cmake}
  package "build-win$bits" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DORVEXQT5_SQLITE_DIR="$sqlite_dir" -DORVEXQT5_LIBRARY="$windows_library"
  bash scripts/msi.sh "build-win$bits" "$dist"
done
# The web page: the single-file index.html, which works opened from disk,
# and the plain page in site/, for serving.
bash scripts/web.sh --no-tests >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
web=veduv-programs-$version-web
rm -rf "${dist:?}/$web" "$dist/$web.zip"
mkdir "$dist/$web"
cp build-web/index.html "$dist/$web/"
cp -r build-web/site "$dist/$web/site"
(cd "$dist" && cmake -E tar cf "$web.zip" --format=zip "$web")
rm -rf "${dist:?}/$web"
# CPack's working folder is of no use once the packages are made.
rm -rf "$dist/_CPack_Packages"
ls -1 "$dist"
