# Running the Windows builds under wine: which loaders this machine can
# start, the route by which 32-bit programs run, and a fresh prefix for one
# run. Sourced by scripts/windows.sh, scripts/windows/wine_tests.sh and
# tests/packages/check_packages.sh.

WINE_SCRIPTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# wine's 64-bit loader: its own program where the package has one, else
# the `wine` that starts either kind.
wine64_loader() {
  local candidate
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)"; do
    [ -x "$candidate" ] && { echo "$candidate"; return; }
  done
  command -v wine
}

# wine's 32-bit loader (Debian's `wine` starts it for every program once
# wine32 is installed).
wine32_loader() {
  if [ -x /usr/lib/wine/wine ]; then echo /usr/lib/wine/wine; else command -v wine; fi
}

# Some kernels are built or booted without support for 32-bit programs;
# there neither the i386 loader nor wine's 32-bit one can start.
kernel_runs_32bit_programs() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# Chooses how this machine runs 32-bit programs, and says so in one line
# for WHAT (e.g. "tests of build-win32"):
#   direct    the kernel runs them;
#   emulated  it does not, and each one runs under QEMU's user-mode
#             emulator, connected in a namespace of its own
#             (scripts/windows/emulated_i386.sh, scripts/windows/qemu_i386.sh);
#   none      neither can be had; WINE32_ROUTE_WHY says why.
# Sets WINE32_ROUTE, and QEMU_I386 for the emulated route (taken as given
# where a calling script has set it already). Needs the i386 loader
# (PROBE_32BIT_PACKAGES) for its probes.
choose_32bit_route() {  # choose_32bit_route WHAT
  local log
  WINE32_ROUTE=none WINE32_ROUTE_WHY=""
  if kernel_runs_32bit_programs; then
    WINE32_ROUTE=direct
    echo "=== $1: 32-bit programs run directly: this machine's kernel runs them"
    return 0
  fi
  log=$(mktemp)
  if [ -z "${QEMU_I386:-}" ] && ! QEMU_I386=$(bash "$WINE_SCRIPTS_DIR/qemu_i386.sh" 2>"$log"); then
    WINE32_ROUTE_WHY="this machine's kernel runs no 32-bit programs, and $(tail -n 1 "$log")"
    QEMU_I386=""
  elif ! bash "$WINE_SCRIPTS_DIR/emulated_i386.sh" "$QEMU_I386" \
      /lib/ld-linux.so.2 --version >/dev/null 2>"$log"; then
    WINE32_ROUTE_WHY="this machine's kernel runs no 32-bit programs, and $(tail -n 1 "$log")"
  else
    WINE32_ROUTE=emulated
    export QEMU_I386
    echo "=== $1: 32-bit programs run emulated: this machine's kernel runs none, so each runs under $("$QEMU_I386" --version | head -n 1), registered in a namespace of its own"
  fi
  rm -f "$log"
}

# Runs COMMAND on the route choose_32bit_route chose. On the emulated one,
# wine's 32-bit programs reach the native 64-bit wine server (where there
# is one), not the 32-bit one under the emulator.
on_32bit_route() {  # on_32bit_route COMMAND [ARGS...]
  local server=""
  [ ! -x /usr/lib/wine/wineserver64 ] || server=/usr/lib/wine/wineserver64
  case $WINE32_ROUTE in
    direct) "$@" ;;
    emulated)
      env ${server:+WINESERVER="$server"} \
        bash "$WINE_SCRIPTS_DIR/emulated_i386.sh" "$QEMU_I386" "$@"
      ;;
    *) echo "on_32bit_route: no route runs 32-bit programs here" >&2; return 1 ;;
  esac
}

# Starts a virtual X display (Xvfb) of SIZE (e.g. 1024x768) on a free
# display number and points DISPLAY at it. stop_virtual_display ends it.
start_virtual_display() {  # start_virtual_display SIZE
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$number_file" 2>/dev/null &
  VIRTUAL_DISPLAY_PID=$!
  for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$number_file")
  rm -f "$number_file"
  export DISPLAY
}

stop_virtual_display() {
  [ -n "${VIRTUAL_DISPLAY_PID:-}" ] || return 0
  kill "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
  wait "$VIRTUAL_DISPLAY_PID" 2>/dev/null || true
  VIRTUAL_DISPLAY_PID=
}

# Points wine at a fresh prefix for LOADER and WINEARCH, so no state of an
# earlier run can hide a fault, and sets the prefix up: that takes longer
# than a test may. The programs need neither .NET nor the HTML engine, so
# wineboot is told not to look for their installers.
# Without DESKTOP_SIZE there is no display (the console programs must run
# without one, and a window cannot open). With it, a virtual X display of
# that size is started and the prefix shows every window inside one wine
# desktop of that size, which draws their frames itself: no window manager
# is needed, and a picture of the screen shows the whole window.
# The wine server and wine's own processes (services, the desktop) then
# stay up until the subshell ends, so the programs that follow neither
# wait for them to start again nor race their shutting down. They are
# started here, where no test's output pipe is open for them to keep.
# REQUIRES: called in a subshell; the prefix, wine's processes and the
# display go when the subshell ends.
use_fresh_wine_prefix() {  # use_fresh_wine_prefix LOADER WINEARCH [DESKTOP_SIZE]
  local loader=$1 desktop=${3:-}
  WINEPREFIX=$(mktemp -d)
  export WINEPREFIX WINEARCH=$2 WINEDEBUG=-all
  unset DISPLAY WAYLAND_DISPLAY
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; stop_virtual_display' EXIT
  [ -z "$desktop" ] || start_virtual_display "$desktop"
  WINEDLLOVERRIDES="mscoree,mshtml=" "$loader" wineboot -i >/dev/null 2>&1
  wineserver -w
  if [ -n "$desktop" ]; then
    "$loader" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    "$loader" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
      /d "$desktop" /f >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p
  "$loader" wineboot </dev/null >/dev/null 2>&1
}
