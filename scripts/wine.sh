# Running the Windows builds under wine: which loaders this machine can
# start, and a fresh prefix for one run. Sourced by scripts/windows.sh and
# tests/packages/check_packages.sh.

# wine's 64-bit loader: its own program where the package has one, else
# the `wine` that starts either kind.
wine64_loader() {
  local candidate
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
  command -v wine
}

# Some kernels are built or booted without support for 32-bit programs;
# there neither the i386 loader nor wine's 32-bit one can start.
kernel_runs_32bit_programs() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# Points wine at a fresh prefix for LOADER and WINEARCH, so no state of an
# earlier run can hide a fault, with no display (the programs must run
# without one), and sets the prefix up: that takes longer than a test may.
# The programs need neither .NET nor the HTML engine, so wineboot is told
# not to look for their installers.
# REQUIRES: called in a subshell; the prefix goes when the subshell ends.
use_fresh_wine_prefix() {  # use_fresh_wine_prefix LOADER WINEARCH
  WINEPREFIX=$(mktemp -d)
  export WINEPREFIX WINEARCH=$2 WINEDEBUG=-all
  unset DISPLAY WAYLAND_DISPLAY
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
  WINEDLLOVERRIDES="mscoree,mshtml=" "$1" wineboot -i >/dev/null 2>&1
  wineserver -w
}
