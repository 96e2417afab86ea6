#!/usr/bin/env bash
# Shows gui_db_app on a virtual X display and saves a picture of the whole
# screen for a person to look at.
# Usage: screenshot.sh PROGRAM OUTPUT.png [LAUNCHER]
#   without LAUNCHER  the native program (the Qt library), on a virtual
#                     display of its own (xvfb-run)
#   with LAUNCHER     a Windows program started by it (wine), on the
#                     display its session already has (scripts/windows/wine.sh)
set -euo pipefail
program=$1
output=$2
launcher=${3:-}
# The test list run against another build (e.g. under wine) has no Qt
# library: skip there; scripts/windows.sh takes the Windows picture.
if [ -z "$launcher" ] && [ -n "${PROGRAM_LAUNCHER:-}" ]; then
  echo "skipped: the Qt library exists only in the native build"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$output")"
rm -f "$output"
unset QT_QPA_PLATFORM

# On the display: start the program, wait until its database exists (the
# window is up by then), give the event loop a moment to paint, take the
# picture, and expect the program to end by itself with code 0.
take_picture='
  set -euo pipefail
  cd "$1"
  ORVEX_AUTOCLOSE_MS=5000 $4 "$2" &
  app=$!
  for _ in $(seq 200); do [ -s DATA ] && break; sleep 0.1; done
  sleep 1.5
  import -window root "$3"
  wait "$app"
'
if [ -n "$launcher" ]; then
  bash -c "$take_picture" screenshot "$work" "$program" "$output" "$launcher"
else
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$take_picture" screenshot \
    "$work" "$program" "$output" ""
fi
test -s "$output"
echo "saved $output"
