#!/usr/bin/env bash
# Unpacks each release package that scripts/package.sh made and runs what
# is inside, as a user would after unpacking it:
#   .tar.gz  every member owned by root, the programs run from the
#            unpacked folder
#   .deb     control data (name, version, the Qt and SQLite driver
#            packages among the dependencies), no error or warning from
#            lintian and no hardening tag among its notes, a manual page for every program and a changelog of
#            the package's version, then the programs run from the tree
#            `dpkg-deb -x` unpacks
#   -web.zip the web page (check_web_zip.sh): a zip that unzip opens,
#            the single-file page and the plain one; the plain page's
#            module answers the node tests (tests/web/)
#   .zip     one per Windows toolchain file (cmake/toolchain-mingw*.cmake),
#            with the .msi of the same build (check_windows.sh): the
#            programs and orvexqt5.dll side by side, run, and the installer
#            installed, run, upgraded and removed; the 64-bit ones under
#            wine's 64-bit loader, the 32-bit ones under its 32-bit loader,
#            directly where this machine's kernel runs 32-bit programs,
#            else emulated (scripts/windows/wine.sh, choose_32bit_route). Where no
#            route runs them, the 32-bit ones are only read
# Usage: check_packages.sh DIST_DIR BUILD_DIR
# (BUILD_DIR: the native build the packages came from; its test lists run
# the unpacked programs.)
set -euo pipefail
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/tests/packages/run_programs.sh"
. "$source_dir/scripts/windows/wine.sh"
. "$source_dir/scripts/lib/deps.sh"
install_missing "${PACKAGE_CHECK_PACKAGES[@]}" "${MAN_PACKAGES[@]}" "${PROBE_32BIT_PACKAGES[@]}"
shopt -s nullglob

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=veduv-programs
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "=== $name-$version-Linux.tar.gz"
tarball=$(only_match "Linux archive" "$dist/$name-$version-Linux.tar.gz")
owners=$(tar -tvzf "$tarball" | awk '$2 != "0/0" { print $NF }')
[ -z "$owners" ] || { echo "members of $tarball not owned by root: $owners" >&2; exit 1; }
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
# No error or warning, and, with the notes shown too, no hardening tag:
# the programs are built with Debian's hardening flags.
lintian -I --fail-on error,warning "$deb" | tee "$scratch/lintian"
if grep -E 'hardening|binary-has-unneeded-section' "$scratch/lintian"; then
  echo "lintian finds the package's programs not hardened as Debian builds them" >&2
  exit 1
fi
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

# The Windows zips and installers (check_windows.sh), one per toolchain
# file: the 64-bit ones run under wine's 64-bit loader; the 32-bit ones on
# the route that runs 32-bit programs here, or only read where none does.
if [ -e "$source_dir/cmake/toolchain-mingw64.cmake" ]; then
  bash "$source_dir/tests/packages/check_windows.sh" "$dist" "$build" 64 \
    "$(wine64_loader)" win64
fi
if [ -e "$source_dir/cmake/toolchain-mingw32.cmake" ]; then
  choose_32bit_route "win32 zip and msi"
  if [ "$WINE32_ROUTE" = none ]; then
    bash "$source_dir/tests/packages/check_windows.sh" "$dist" "$build" 32
    echo "win32 zip and msi: contents, PE32 headers and tables read only, not run or installed: $WINE32_ROUTE_WHY"
  else
    add_architecture i386
    install_missing "${WINE32_PACKAGES[@]}"
    on_32bit_route bash "$source_dir/tests/packages/check_windows.sh" "$dist" "$build" 32 \
      "$(wine32_loader)" win32
  fi
fi
bash "$source_dir/tests/packages/check_web_zip.sh" "$dist" "$build"

echo "packages in $dist: all checks passed"
