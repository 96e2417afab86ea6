#!/usr/bin/env bash
# Rewrites a .tar.gz or .zip so that the same files always make the same
# bytes: its members in name order, owned by root (tar) or by no one (zip:
# no Unix owner fields), every time stamp at EPOCH (seconds since 1970, in
# UTC), and gzip's header without a name or time. The files and their
# modes stay as they were. Used on the release packages
# (cmake/reproducible_package.cmake, scripts/package.sh).
# Usage: reproducible_archive.sh ARCHIVE EPOCH
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: ${0##*/} ARCHIVE EPOCH" >&2; exit 2; }
archive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
epoch=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $archive in
  *.tar.gz)
    tar -xpzf "$archive" -C "$work"
    (cd "$work" && LC_ALL=C tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
      --mtime="@$epoch" -cf - -- *) | gzip -9n >"$archive.new"
    ;;
  *.zip)
    (cd "$work" && cmake -E tar xf "$archive")
    find "$work" -exec touch -h -d "@$epoch" {} +
    # zip writes the local time of each member: UTC, so that the time zone
    # does not show. -X leaves out the owners and the extra time fields.
    (cd "$work" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort |
      TZ=UTC zip -q -X -@ "$archive.new")
    ;;
  *) echo "${0##*/}: neither a .tar.gz nor a .zip: $archive" >&2; exit 2 ;;
esac
mv "$archive.new" "$archive"
