# Installs the Debian packages a step needs, only those not yet installed.
# Sourced by the set-up scripts; runs as root on a fresh Debian machine,
# without a terminal.

# Set once the package lists were fetched in this run; exported so that the
# scripts a script starts do not fetch them again.
export APT_UPDATED=${APT_UPDATED:-}

refresh_package_lists() {
  apt-get update -qq </dev/null
  APT_UPDATED=1
}

apt_install() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "$@" </dev/null
}

install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  [ -n "$APT_UPDATED" ] || refresh_package_lists
  # Lists fetched earlier in the run can be stale by now (a package moved
  # to a newer version on the mirror): fetch them again once and retry.
  apt_install "${missing[@]}" || { refresh_package_lists && apt_install "${missing[@]}"; }
}

# Makes packages of another architecture (e.g. i386) installable; their
# lists are fetched before the next install.
add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  dpkg --add-architecture "$1"
  APT_UPDATED=""
}

# libedit-dev: line editing and history when prolog_runtime reads a terminal.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libedit-dev)
# The Windows builds (scripts/windows.sh): both MinGW-w64 compilers, and
# `file` to check the images they make.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 file)
# wine with its 64-bit loader, for the 64-bit build's tests.
WINE64_PACKAGES=(wine wine64)
# The i386 loader, a package of this machine's own architecture: starting
# it tells whether the kernel runs 32-bit programs at all.
PROBE_32BIT_PACKAGES=(libc6-i386)
# wine's 32-bit loader, for the 32-bit build's tests (scripts/windows.sh
# adds the i386 architecture first).
WINE32_PACKAGES=(wine32:i386)
# The Qt orvexqt5 library, and the screenshot of gui_db_app on a virtual X
# display (xvfb-run needs xauth, which xvfb only recommends).
QT_PACKAGES=(qtbase5-dev libqt5sql5-sqlite xvfb xauth imagemagick)
# The reference Prolog systems that bench/compare.sh times prolog_runtime
# against (it leaves out the column of any that is missing).
BENCH_PACKAGES=(swi-prolog-nox gprolog)
# The libFuzzer target in fuzz/: clang and its fuzzer and sanitizer runtimes;
# llvm-14 for the coverage report (fuzz/coverage.sh).
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm-14)
# The web page (scripts/web.sh): emscripten (with its node and binaryen) to
# build it, Chromium to test it in.
WEB_PACKAGES=(emscripten nodejs chromium ninja-build cmake)
# The release packages (scripts/package.sh): dpkg-shlibdeps works out the
# Debian package's dependencies.
PACKAGE_PACKAGES=(dpkg-dev)
