# Installs the Debian packages a step needs, only those not yet installed.
# Sourced by the set-up scripts; runs as root on a fresh Debian machine.

APT_UPDATED=""

install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  if [ -z "$APT_UPDATED" ]; then
    apt-get update -qq
    APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" </dev/null
}

BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev)
# The Windows build and its tests under wine (scripts/windows.sh, which adds
# the i386 architecture that wine32 comes from before installing these).
WINE_PACKAGES=(g++-mingw-w64-i686-win32 wine wine32:i386 file)
# The Qt orvexqt5 library, and the screenshot of gui_db_app on a virtual X
# display (xvfb-run needs xauth, which xvfb only recommends).
QT_PACKAGES=(qtbase5-dev libqt5sql5-sqlite xvfb xauth imagemagick)
# The reference Prolog systems that bench/compare.sh times prolog_runtime
# against (it leaves out the column of any that is missing).
BENCH_PACKAGES=(swi-prolog-nox gprolog)
# The libFuzzer target in fuzz/: clang and its fuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
