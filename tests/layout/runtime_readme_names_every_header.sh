#!/usr/bin/env bash
# prolog_runtime/README.md gives an order to read the runtime in: every
# header of prolog_runtime/ is named there (as `name` or `name.h`), so a
# component added later cannot be left out of it.
#   runtime_readme_names_every_header.sh SOURCE_DIR
set -euo pipefail
cd "$1/prolog_runtime"
missing=()
for header in *.h; do
  name=${header%.h}
  grep -qF -e "\`$name\`" -e "\`$name.h\`" README.md || missing+=("$header")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "prolog_runtime/README.md names no ${missing[*]}" >&2
  exit 1
fi
