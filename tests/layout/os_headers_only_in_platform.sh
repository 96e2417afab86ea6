#!/usr/bin/env bash
# The programs' code outside platform/ includes no OS header: only the C++
# standard library's headers (no ".h") and the project's own ("...").
#   os_headers_only_in_platform.sh SOURCE_DIR
set -euo pipefail
cd "$1"
found=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]*\.h>' \
  prolog_runtime/*.h prolog_runtime/*.cpp \
  console_demo/*.h console_demo/*.cpp \
  gui_db_app/*.h gui_db_app/*.cpp || true)
if [ -n "$found" ]; then
  echo "OS headers included outside platform/ (platform/platform.h):" >&2
  echo "$found" >&2
  exit 1
fi
