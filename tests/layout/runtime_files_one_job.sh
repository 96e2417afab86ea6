#!/usr/bin/env bash
# Each file of prolog_runtime/ does one job: none runs over 400 lines or is
# divided into "// ---" sections, the signs of a second job that belongs in
# a file of its own.
#   runtime_files_one_job.sh SOURCE_DIR
set -euo pipefail
cd "$1/prolog_runtime"
status=0
for file in *.h *.cpp; do
  lines=$(wc -l < "$file")
  if [ "$lines" -gt 400 ]; then
    echo "prolog_runtime/$file has $lines lines, over 400" >&2
    status=1
  fi
  if grep -q '^// ---' "$file"; then
    echo "prolog_runtime/$file is divided into // --- sections" >&2
    status=1
  fi
done
exit $status
