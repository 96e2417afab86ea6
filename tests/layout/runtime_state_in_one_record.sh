#!/usr/bin/env bash
# The runtime keeps all its mutable state in one record, `prolog::runtime`,
# and the Ctrl-C flag beside it (runtime.h): no library built from
# prolog_runtime/ defines any other writable data (an object in a .bss or
# .data section; tables of pointers, in .data.rel.ro, are read-only once
# loaded), so a reset that assigns the record's parts forgets nothing.
# Names the compiler or a sanitizer adds (starting with "__" or ".") are
# not the runtime's own.
#   runtime_state_in_one_record.sh OBJDUMP LIBRARY...
set -euo pipefail
objdump=$1
shift
# objdump -t: "VALUE FLAGS SECTION<tab>SIZE NAME", FLAGS seven characters.
extra=$("$objdump" -t -C "$@" |
  sed -n 's/^[0-9a-fA-F]* .\{6\}O \([^ ]*\)\t[0-9a-fA-F]* *\(.*\)$/\1 \2/p' |
  grep -E '^\.(bss|data|tbss|tdata)' | grep -v '^\.data\.rel\.ro' |
  cut -d' ' -f2- |
  grep -v -e '^__' -e '^\.' -e '^prolog::runtime$' -e '^prolog::interrupt_requested$' |
  sort -u || true)
if [ -n "$extra" ]; then
  echo "writable data outside the runtime's record:" >&2
  echo "$extra" >&2
  exit 1
fi
