#!/usr/bin/env bash
# Runs COMMAND where every 32-bit x86 program it starts, however deep,
# runs under QEMU_I386 (QEMU's user-mode emulator, scripts/windows/qemu_i386.sh):
# for wine's 32-bit loader on a kernel that runs no 32-bit programs.
#
# COMMAND runs in user, mount and PID namespaces of its own. The mount
# namespace holds a binfmt_misc instance of its own (Linux 6.7 and later
# give one to each user namespace), where the emulator is registered for
# 32-bit x86 programs; nothing outside sees that registration. The emulator
# is opened once, at registration (the F flag), so every program finds it
# whatever its root or mounts. When COMMAND ends, or this script is stopped
# by a signal, the PID namespace ends and the kernel stops every process
# left in it (a wine server, a virtual display, an emulated program):
# nothing started in it stays running.
#
# Exits with COMMAND's exit code; where the namespace or the registration
# cannot be had, says why on standard error and exits with 125.
# Usage: emulated_i386.sh QEMU_I386 COMMAND [ARGS...]
set -euo pipefail

# An ELF executable or shared object (the loader itself is one) of 32 bits,
# little-endian, for the i386 machine: the ELF header's first 20 bytes, and
# which of their bits are compared (any OS ABI, both kinds of file).
I386_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
I386_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
CANNOT=125

if [ "${1:-}" != --inside ]; then
  [ $# -ge 2 ] || { echo "usage: $0 QEMU_I386 COMMAND [ARGS...]" >&2; exit 2; }
  [ -x "$1" ] || { echo "emulated_i386: no emulator at $1" >&2; exit "$CANNOT"; }
  [[ $1 != *:* ]] || { echo "emulated_i386: binfmt_misc takes no ':' in a path: $1" >&2; exit "$CANNOT"; }
  # unshare ignores SIGTERM and SIGINT while it waits; killed instead, it
  # takes the namespace's first process with it (--kill-child), and so
  # the whole namespace.
  namespace=""
  trap 'kill -KILL "$namespace" 2>/dev/null || true' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  unshare --user --map-root-user --mount --pid --fork --mount-proc --kill-child \
    bash "$0" --inside "$@" <&0 &
  namespace=$!
  status=0
  wait "$namespace" || status=$?
  exit "$status"
fi
shift
qemu=$1
shift

mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null || {
  echo "emulated_i386: this kernel gives a namespace no binfmt_misc of its own (Linux 6.7 and later do)" >&2
  exit "$CANNOT"
}
printf ':veduv-i386:M::%s:%s:%s:F\n' "$I386_MAGIC" "$I386_MASK" "$qemu" \
  >/proc/sys/fs/binfmt_misc/register 2>/dev/null || {
  echo "emulated_i386: the namespace's binfmt_misc refused to register $qemu" >&2
  exit "$CANNOT"
}
# This shell stays as the namespace's first process, so that it reaps the
# processes whose parents ended before them.
status=0
"$@" || status=$?
exit "$status"
