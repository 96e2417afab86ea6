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
