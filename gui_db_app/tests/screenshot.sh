#!/usr/bin/env bash
# Shows gui_db_app on a virtual X display and saves a picture of the whole
# screen for a person to look at.
# Usage: screenshot.sh PROGRAM OUTPUT.png
set -euo pipefail
# Runs against another build (e.g. under wine) have no Qt library: skip.
if [ -n "${PROGRAM_LAUNCHER:-}" ]; then
  echo "skipped: the Qt library exists only in the native build"
  exit 77
fi
program=$1
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$output")"
rm -f "$output"
unset QT_QPA_PLATFORM

# Inside the X server: start the program, wait until its database exists
# (the window is up by then), give the event loop a moment to paint, take
# the picture, and expect the program to end by itself with code 0.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  cd "$1"
  ORVEX_AUTOCLOSE_MS=4000 "$2" &
  app=$!
  for _ in $(seq 100); do [ -s DATA ] && break; sleep 0.1; done
  sleep 1
  import -window root "$3"
  wait "$app"
' screenshot "$work" "$program" "$output"
test -s "$output"
echo "saved $output"
