#!/usr/bin/env bash
# Installs what is missing, builds every variant and runs every test:
# the normal build, the sanitizer build, and the further stages below. It
# ends by checking that the run left the source tree as it was.
set -euo pipefail
USAGE="usage: test.sh [--help]"
HELP="Installs what is missing, builds every variant (build/, build-asan/, the Windows
builds, build-web/, the release packages) and runs every test; ends by checking that
the source tree is unchanged."
. "$(dirname "$0")/lib/usage.sh"
take_no_arguments "$@"
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
. scripts/lib/cmake_build.sh
. scripts/lib/source_tree.sh
tree_before=$(source_tree_state)
install_missing "${BUILD_PACKAGES[@]}"
install_missing "${QT_PACKAGES[@]}"
install_missing "${MAN_PACKAGES[@]}"

# build_and_test PRESET: configures, builds and tests with the presets of
# that name (CMakePresets.json: `all` in build/, `asan` in build-asan/).
build_and_test() {
  echo "=== $1"
  cmake_build "$1"
  ctest --preset "$1" -j "$(nproc)"
}

build_and_test all
build_and_test asan
# The Windows build, tested by the same test list under wine.
bash scripts/windows.sh
# The web page: the runtime compiled to WebAssembly, tested under node and
# in headless Chromium (scripts/web.sh).
bash scripts/web.sh
# The release packages, made by release builds of their own
# (scripts/package.sh), then unpacked and run as a user would, with the
# test lists of build/ (tests/packages/check_packages.sh).
bash scripts/package.sh dist
bash tests/packages/check_packages.sh dist build
# The same commit, built twice in fresh clones at two paths and two times,
# makes the same .deb and .tar.gz (tests/packages/check_reproducible.sh).
bash tests/packages/check_reproducible.sh
# Two minutes of fuzzing the runtime, built with clang in build-fuzz: a
# crash, hang (over 30 s) or leak fails it (fuzz/README.md).
install_missing "${FUZZ_PACKAGES[@]}"
bash fuzz/run.sh 120
# Nothing above wrote into the source tree.
expect_source_tree_as "$tree_before"
echo "=== the source tree is as it was"
