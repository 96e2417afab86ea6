#!/usr/bin/env bash
# Makes SQLite's single-file source (sqlite3.c and sqlite3.h), which the
# Windows orvexqt5.dll compiles in, from Debian's own source package
# `sqlite3` with Debian's patches applied, and prints the folder holding it.
#
# The source package comes through apt with a private configuration: a
# source list of deb-src entries made from this machine's deb entries, and
# lists and downloads of its own. The machine's apt set-up is not changed.
#
# Everything is kept per Debian version outside the source tree:
#   $SQLITE_CACHE_DIR (default ~/.cache/veduv-sqlite)/
#     apt/                 the private apt state
#     VERSION/sqlite3.c    the generated source, with sqlite3.h and ORIGIN
# A version made once is not made again. Where a version cannot be made
# (no network, say) the newest folder made before is used; with none, the
# script says why in its last line and fails.
# Usage: sqlite_source.sh          (prints the folder on its last line)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/deps.sh
. scripts/lib/private_apt.sh

cache=${SQLITE_CACHE_DIR:-$HOME/.cache/veduv-sqlite}
apt_dir=$cache/apt
private_apt_prepare "$apt_dir"

# The machine's deb entries as deb-src entries.
write_source_entries() {
  local file
  : >"$apt_dir/sources.list"
  for file in $(machine_list_files); do
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt_dir/sources.list"
  done
  rm -f "$apt_dir/sources.list.d/"*
  for file in $(machine_deb822_files); do
    sed 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" \
      >"$apt_dir/sources.list.d/$(basename "$file")"
  done
}

# Prints the newest folder made before, for a machine that cannot make
# one now, or says why there is none and fails.
made_before_or_fail() {  # made_before_or_fail WHY
  local made
  made=$({ ls -1d "$cache"/*/sqlite3.c 2>/dev/null || true; } | sort -V | tail -n 1)
  if [ -n "$made" ]; then
    echo "sqlite_source: $1; using the source made before in $(dirname "$made")" >&2
    dirname "$made"
    exit 0
  fi
  echo "sqlite_source: no SQLite source: $1, and none was made before" >&2
  exit 1
}

# make_amalgamation VERSION: fetches the source package, patched, and
# generates the single file with the tool in its tree. Called where a
# failure does not end the script, so each step says so itself.
make_amalgamation() {
  local version=$1 target=$cache/$1 tree
  source_work=$(mktemp -d)
  trap 'rm -rf "$source_work"' EXIT
  (cd "$source_work" && private_apt "$apt_dir" apt-get source "sqlite3=$version" >/dev/null) ||
    return 1
  tree=$(find "$source_work" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*')
  mkdir "$source_work/build" || return 1
  (cd "$source_work/build" && "$tree/configure" >/dev/null && make sqlite3.c >/dev/null) ||
    return 1
  mkdir -p "$target.partial" &&
    cp "$source_work/build/sqlite3.c" "$source_work/build/sqlite3.h" "$target.partial/" &&
    echo "Debian source package sqlite3 $version" >"$target.partial/ORIGIN" &&
    rm -rf "$target" && mv "$target.partial" "$target"
}

install_missing "${SQLITE_SOURCE_PACKAGES[@]}" >&2
write_source_entries
private_apt "$apt_dir" apt-get update >/dev/null 2>&1 ||
  made_before_or_fail "apt cannot fetch the source lists"
version=$({ private_apt "$apt_dir" apt-cache showsrc sqlite3 2>/dev/null || true; } |
  sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$version" ] || made_before_or_fail "apt knows no source package sqlite3"
if [ ! -s "$cache/$version/sqlite3.c" ]; then
  echo "sqlite_source: making SQLite's single-file source from sqlite3 $version" >&2
  make_amalgamation "$version" >&2 ||
    made_before_or_fail "the source package sqlite3 $version cannot be fetched or built"
fi
echo "$cache/$version"
