#!/usr/bin/env bash
# Fetches QEMU's user-mode emulator of 32-bit x86, `qemu-i386`, for running
# wine's 32-bit loader on a kernel that runs no 32-bit programs
# (scripts/windows/emulated_i386.sh), and prints its path.
#
# It comes from Debian's `qemu-user` package: the newest one of the
# machine's own suites and of their backports suite (bookworm's own 7.2
# takes MAP_FIXED_NOREPLACE as a mere hint, and wine's reservation of its
# address space then crawls for many minutes; 10.x is the first tried that
# does not, hence the oldest taken). The package is fetched with apt through
# a private configuration (scripts/lib/private_apt.sh), so the machine's apt
# set-up is not changed, and it is not installed: its one static program
# qemu-i386 is unpacked into a folder of ours, so nothing on the machine
# changes and the machine's own qemu, if any, stays as it is.
#
# Kept per Debian version outside the source tree:
#   $QEMU_CACHE_DIR (default ~/.cache/veduv-qemu)/
#     apt/                 the private apt state
#     VERSION/qemu-i386    the emulator, with ORIGIN (VERSION without its
#                          epoch: binfmt_misc takes no ':' in a path)
# A version fetched once is not fetched again. Where none can be fetched
# (no network, say) the newest one fetched before is used; with none, the
# script says why in its last line and fails.
# Usage: qemu_i386.sh          (prints the emulator's path on its last line)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/lib/private_apt.sh

# The oldest upstream release of QEMU taken (see above).
OLDEST_MAJOR=10

cache=${QEMU_CACHE_DIR:-$HOME/.cache/veduv-qemu}
apt_dir=$cache/apt
private_apt_prepare "$apt_dir"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# The machine's deb entries, and for each one of its release's own suite a
# twin for the backports suite.
write_source_entries() {
  local file
  : >"$apt_dir/sources.list"
  for file in $(machine_list_files); do
    awk -v codename="$codename" '
      $1 != "deb" { next }
      { print }
      {
        suite = 2
        if ($2 ~ /^\[/) while ($suite !~ /\]$/) suite++
        suite += 2
        if ($suite == codename) { $suite = codename "-backports"; print }
      }' "$file" >>"$apt_dir/sources.list"
  done
  rm -f "$apt_dir/sources.list.d/"*
  for file in $(machine_deb822_files); do
    awk -v codename="$codename" '
      BEGIN { RS = ""; ORS = "\n\n" }
      {
        types = suites = 0
        n = split($0, lines, "\n")
        for (i = 1; i <= n; i++) {
          if (lines[i] ~ /^Types:/) types = (" " lines[i] " " ~ /[[:space:]]deb[[:space:]]/)
          if (lines[i] ~ /^Suites:/) suites = (" " lines[i] " " ~ ("[[:space:]]" codename "[[:space:]]"))
        }
        if (!types) next
        entry = backports = ""
        for (i = 1; i <= n; i++) {
          line = lines[i]
          if (line ~ /^#/) continue
          if (line ~ /^Types:/) line = "Types: deb"
          entry = entry line "\n"
          if (line ~ /^Suites:/) line = "Suites: " codename "-backports"
          backports = backports line "\n"
        }
        print entry
        if (suites) print backports
      }' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
  done
}

# Prints the path of the newest emulator fetched before, for a machine that
# cannot fetch one now, or says why there is none and fails.
fetched_before_or_fail() {  # fetched_before_or_fail WHY
  local fetched
  fetched=$({ ls -1d "$cache"/*/qemu-i386 2>/dev/null || true; } | sort -V | tail -n 1)
  if [ -n "$fetched" ]; then
    echo "qemu_i386: $1; using the one fetched before, $fetched" >&2
    echo "$fetched"
    exit 0
  fi
  echo "qemu_i386: no qemu-i386: $1, and none was fetched before" >&2
  exit 1
}

# The newest version of qemu-user that apt knows, or nothing.
newest_version() {
  local version newest=""
  for version in $({ private_apt "$apt_dir" apt-cache madison qemu-user 2>/dev/null || true; } |
    awk -F '|' '{ gsub(/[[:space:]]/, "", $2); print $2 }'); do
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
      newest=$version
    fi
  done
  echo "$newest"
}

# fetch VERSION FOLDER: downloads qemu-user VERSION and keeps its qemu-i386
# only, in FOLDER.
fetch() {
  local version=$1 target=$2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && private_apt "$apt_dir" apt-get download "qemu-user=$version" >/dev/null) ||
    return 1
  dpkg-deb --fsys-tarfile "$work"/qemu-user_*.deb |
    tar -x -C "$work" ./usr/bin/qemu-i386 || return 1
  rm -rf "$target.partial"
  mkdir -p "$target.partial" &&
    mv "$work/usr/bin/qemu-i386" "$target.partial/" &&
    echo "Debian package qemu-user $version" >"$target.partial/ORIGIN" &&
    rm -rf "$target" && mv "$target.partial" "$target"
}

write_source_entries
private_apt "$apt_dir" apt-get update >/dev/null 2>&1 ||
  fetched_before_or_fail "apt cannot fetch the package lists"
version=$(newest_version)
[ -n "$version" ] || fetched_before_or_fail "apt knows no package qemu-user"
upstream=${version#*:}
if [ "${upstream%%.*}" -lt "$OLDEST_MAJOR" ]; then
  fetched_before_or_fail "the newest qemu-user here is $version, older than $OLDEST_MAJOR.0"
fi
folder=$cache/$upstream
if [ ! -x "$folder/qemu-i386" ]; then
  echo "qemu_i386: fetching qemu-i386 from qemu-user $version" >&2
  fetch "$version" "$folder" >&2 || fetched_before_or_fail "qemu-user $version cannot be fetched"
fi
echo "$folder/qemu-i386"
