#!/usr/bin/env bash
# Builds the release packages into dist/ (or the folder given), each from a
# release build (the `release` presets, cmake/release_build.cmake): the
# programs alone, without tests or benchmarks, hardened as Debian builds
# its packages and reproducible: the same commit makes the same bytes. The
# kinds:
#   deb     build-release/        NAME_VERSION_ARCH.deb
#   tar.gz  build-release/        NAME-VERSION-Linux.tar.gz
#   win32   build-release-win32/  NAME-VERSION-win32.zip and the installer
#                                 NAME-VERSION-win32.msi (scripts/windows/msi.sh)
#   win64   build-release-win64/  NAME-VERSION-win64.zip and NAME-VERSION-win64.msi
#   web     build-web/            NAME-VERSION-web.zip (scripts/web.sh: the web page)
# A Windows build has the Win32 orvexqt5.dll where SQLite's source can be
# had (scripts/windows/sqlite_source.sh), else the recording library
# (ORVEXQT5_LIBRARY is real-or-recording: the build chooses, and says
# which), as scripts/windows.sh builds them. The Windows kinds need the
# MinGW-w64 compilers, which it installs where it may.
set -euo pipefail
ALL_KINDS=(deb tar.gz win32 win64 web)
USAGE="usage: package.sh [--help] [FOLDER] [KIND...]   KIND: ${ALL_KINDS[*]} (default: all)"
HELP="Installs what is missing and makes the release packages of the kinds named into FOLDER
(default: dist/). A word that names a kind is a kind; another is the folder (write ./web
for a folder named like a kind)."
. "$(dirname "$0")/lib/usage.sh"

folder=""
kinds=()
for word in "$@"; do
  case $word in
    -h | --help) show_usage_and_exit ;;
    deb | tar.gz | win32 | win64 | web) kinds+=("$word") ;;
    -*) refuse_argument "$word" ;;
    *) [ -z "$folder" ] || refuse_argument "$word"
       folder=$word ;;
  esac
done
[ ${#kinds[@]} -gt 0 ] || kinds=("${ALL_KINDS[@]}")
wanted() { [[ " ${kinds[*]} " == *" $1 "* ]]; }

cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
. scripts/lib/cmake_build.sh
dist=$(mkdir -p "${folder:-dist}" && cd "${folder:-dist}" && pwd)

# release PRESET GENERATORS [cmake options...]: configures and builds the
# release PRESET and packs it with CPack's GENERATORS (e.g. "DEB;TGZ").
release() {
  local preset=$1 generators=$2
  shift 2
  echo "=== $preset: packages"
  cmake_build "$preset" "$@"
  cpack --preset "$preset" -G "$generators" -B "$dist" >/dev/null
}

linux_generators=()
wanted deb && linux_generators+=(DEB)
wanted tar.gz && linux_generators+=(TGZ)
if [ ${#linux_generators[@]} -gt 0 ]; then
  install_missing "${RELEASE_PACKAGES[@]}"
  release release "$(IFS=';'; echo "${linux_generators[*]}")"
fi

windows_kinds=()
wanted win32 && windows_kinds+=(32)
wanted win64 && windows_kinds+=(64)
if [ ${#windows_kinds[@]} -gt 0 ]; then
  install_missing "${RUNTIME_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}" "${ARCHIVE_PACKAGES[@]}"
  bash scripts/windows/sqlite_source.sh >/dev/null 2>&1 || true
  for bits in "${windows_kinds[@]}"; do
    release "release-win$bits" ZIP -DORVEXQT5_LIBRARY=real-or-recording
    bash scripts/windows/msi.sh "build-release-win$bits" "$dist"
  done
fi

# The web page: the single-file index.html, which works opened from disk,
# with the guides its help links to, and the plain page in site/, for
# serving; its time stamps are the last commit's, as in the other packages.
if wanted web; then
  echo "=== build-web: packages"
  install_missing "${ARCHIVE_PACKAGES[@]}"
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
  bash packaging/reproducible_archive.sh "$dist/$web.zip" \
    "${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
fi
# CPack's working folder is of no use once the packages are made.
rm -rf "$dist/_CPack_Packages"
ls -1 "$dist"
