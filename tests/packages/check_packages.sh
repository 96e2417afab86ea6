#!/usr/bin/env bash
# Unpacks each release package that scripts/package.sh made and runs what
# is inside, as a user would after unpacking it:
#   .tar.gz  the programs run from the unpacked folder
#   .deb     control data (name, version, the Qt and SQLite driver
#            packages among the dependencies), no error or warning from
#            lintian, a manual page for every program and a changelog of
#            the package's version, then the programs run from the tree
#            `dpkg-deb -x` unpacks
#   -web.zip the web page: the single-file page and the plain one; the
#            plain page's module answers the node tests (tests/web/)
#   .zip     one per Windows toolchain file (cmake/toolchain-mingw*.cmake):
#            the programs and orvexqt5.dll side by side; the 64-bit ones
#            run under wine64, the 32-bit ones under wine where this machine
#            runs 32-bit programs at all. Where the Windows build (beside
#            BUILD_DIR) made the Win32 orvexqt5.dll, gui_db_app.exe opens
#            its window on a virtual display; else the zip holds the
#            recording library, which logs its calls
#   .msi     one per Windows build (check_msi.sh): their tables read, and
#            the 64-bit one installed, run, upgraded and removed under
#            wine64, the 32-bit one too where this machine runs 32-bit
#            programs
# Usage: check_packages.sh DIST_DIR BUILD_DIR
# (BUILD_DIR: the native build the packages came from; its test lists run
# the unpacked programs.)
set -euo pipefail
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/tests/packages/run_programs.sh"
. "$source_dir/scripts/wine.sh"
. "$source_dir/scripts/deps.sh"
. "$source_dir/tests/packages/check_msi.sh"
install_missing "${PACKAGE_CHECK_PACKAGES[@]}" "${MAN_PACKAGES[@]}"
shopt -s nullglob

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=veduv-programs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "=== $name-$version-Linux.tar.gz"
tarball=$(only_match "Linux archive" "$dist/$name-$version-Linux.tar.gz")
mkdir "$scratch/tgz"
tar -xzf "$tarball" -C "$scratch/tgz"
root=$scratch/tgz/$name-$version-Linux
expect_files "$root" bin/prolog_runtime bin/console_demo bin/gui_db_app
expect_no_test_builds "$root"
expect_man_pages "$root"
run_test_lists "$build" "$root/bin"
run_gui_db_app_on_qt "$root" "$root/bin"

echo "=== ${name}_${version}_*.deb"
deb=$(only_match "Debian package" "$dist/${name}_${version}_"*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$name" ] && [ "$(field Version)" = "$version" ] || {
  echo "control data names $(field Package) $(field Version)" >&2
  exit 1
}
depends=$(field Depends)
for needed in libqt5widgets5 libqt5sql5 libqt5sql5-sqlite; do
  [[ ", $depends," =~ [,|]\ $needed[\ ,] ]] || {
    echo "Depends lacks $needed: $depends" >&2
    exit 1
  }
done
lintian --fail-on error,warning "$deb"
dpkg-deb -x "$deb" "$scratch/deb"
expect_files "$scratch/deb" usr/bin/prolog_runtime usr/bin/console_demo \
  usr/bin/gui_db_app "usr/share/doc/$name/README.md"
expect_no_test_builds "$scratch/deb"
expect_man_pages "$scratch/deb/usr"
zcat "$scratch/deb/usr/share/doc/$name/changelog.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] || {
  echo "the changelog's newest entry is not $version: add one (packaging/debian/changelog)" >&2
  exit 1
}
run_test_lists "$build" "$scratch/deb/usr/bin"
run_gui_db_app_on_qt "$scratch/deb" "$scratch/deb/usr/bin"

# The transcripts run under wine: a few that cover start-up, answers,
# assert and the ways a run ends (each start of wine takes seconds).
WINE_TRANSCRIPTS='*/startup_and_end_of_input:*/parent_facts:*/ancestor_rules:*/assert_and_retract:*/halt'

# The wine desktop gui_db_app's window opens on.
WINE_DESKTOP_SIZE=1024x768

# check_zip BITS PE_FORMAT [LAUNCHER WINEARCH]: the zip's programs and DLL
# lie side by side as PE images of the right format; with a LAUNCHER they
# also run, in a wine prefix of their own.
check_zip() {
  local bits=$1 format=$2 launcher=${3:-} zip root file desktop=""
  if [ -e "$(dirname "$build")/build-win$bits/orvexqt5/win32/orvexqt5.dll" ]; then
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
    [[ $(file -b "$root/$file") == "$format "* ]] || {
      echo "$file is not $format: $(file -b "$root/$file")" >&2
      return 1
    }
  done
  [ -n "$launcher" ] || return 0
  (
    use_fresh_wine_prefix "$launcher" "$4" $desktop
    run_test_lists "$build" "$root" "$launcher" .exe "$WINE_TRANSCRIPTS"
    if [ -n "$desktop" ]; then
      run_gui_db_app_on_win32 "$root" "$launcher"
    else
      run_gui_db_app_recorded "$root" "$launcher" .exe
    fi
  )
}

if [ -e "$source_dir/cmake/toolchain-mingw64.cmake" ]; then
  check_zip 64 PE32+ "$(wine64_loader)" win64
  check_msi 64 "$(wine64_loader)" win64
fi
if [ -e "$source_dir/cmake/toolchain-mingw32.cmake" ]; then
  if kernel_runs_32bit_programs; then
    check_zip 32 PE32 "$(command -v wine)" win32
    check_msi 32 "$(command -v wine)" win32
  else
    check_zip 32 PE32
    echo "win32 zip: contents and PE32 headers checked only; this machine's kernel runs no 32-bit programs"
    check_msi 32
    echo "win32 msi: tables and files read only, not installed; this machine's kernel runs no 32-bit programs"
  fi
fi
echo "=== $name-$version-web.zip"
zip=$(only_match "web archive" "$dist/$name-$version-web.zip")
mkdir "$scratch/web"
(cd "$scratch/web" && cmake -E tar xf "$zip")
root=$scratch/web/$name-$version-web
expect_files "$root" index.html site/index.html site/page.js site/worker.js \
  site/prolog_session.js site/prolog.js site/prolog.wasm site/style.css
PROLOG_WEB_MODULE=$root/site node --test "$source_dir/tests/web/module.test.mjs" | tail -8

echo "packages in $dist: all checks passed"
