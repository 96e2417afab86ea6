#!/usr/bin/env bash
# Renders each manual page as Debian's tools do and fails on any warning:
# man-db with groff (as lintian runs it), mandoc's checker, and lexgrog,
# which reads the NAME line that whatis and apropos show.
# Usage: render_man_pages.sh PAGE.1.gz...
set -euo pipefail
for tool in man mandoc lexgrog; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing: install MAN_PACKAGES (scripts/lib/deps.sh)" >&2; exit 1; }
done
status=0
for page in "$@"; do
  messages=$(
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null
    mandoc -T lint -W warning "$page" 2>&1 || true
    lexgrog "$page" >/dev/null 2>&1 || echo "lexgrog finds no NAME line"
  )
  if [ -n "$messages" ]; then
    printf '%s:\n%s\n' "$page" "$messages" >&2
    status=1
  fi
done
exit $status
