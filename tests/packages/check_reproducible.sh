#!/usr/bin/env bash
# Builds the .deb and the .tar.gz of the last commit twice, each time from a
# fresh clone with `cmake --workflow --preset release` as a packager would,
# at two paths of different lengths and at two different times, and fails
# unless both builds made the same bytes. Says how many build steps the
# first one took (ninja's count), which a clean clone needs for a .deb.
# Changes not yet committed are not in the clones, and the script says so.
# Usage: check_reproducible.sh [WORK_DIR]   (default: build-reproducible/)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$source_dir/build-reproducible}
. "$source_dir/scripts/lib/deps.sh"
install_missing "${RELEASE_PACKAGES[@]}"

commit=$(git -C "$source_dir" rev-parse HEAD)
[ -z "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ] ||
  echo "=== reproducible packages: checked for the commit $commit, without the changes not committed"
rm -rf "$work"
mkdir -p "$work"

# build_clone FOLDER: the packages of the commit, made in a fresh clone in
# FOLDER; prints the number of build steps.
build_clone() {
  local clone=$work/$1
  git clone -q --no-checkout "$source_dir" "$clone"
  git -C "$clone" checkout -q "$commit"
  (cd "$clone" && env -u SOURCE_DATE_EPOCH cmake --workflow --preset release) \
    >"$work/$1.log" 2>&1 || { cat "$work/$1.log" >&2; return 1; }
  grep -o '^\[[0-9]*/[0-9]*\]' "$work/$1.log" | tail -n 1 | sed 's|.*/\([0-9]*\)\]|\1|'
}

echo "=== reproducible packages: two builds of $commit"
steps=$(build_clone first)
echo "first build, in $work/first: $steps build steps"
# The second starts at least a second after the first ended, so no time
# stamp can agree by chance.
sleep 1
build_clone second-at-a-longer-path >/dev/null
echo "second build, in $work/second-at-a-longer-path"

status=0
for package in "$work"/first/dist/*.deb "$work"/first/dist/*.tar.gz; do
  name=$(basename "$package")
  if cmp -s "$package" "$work/second-at-a-longer-path/dist/$name"; then
    echo "$name: the same bytes, sha256 $(sha256sum <"$package" | cut -d' ' -f1)"
  else
    echo "$name: the two builds differ" >&2
    status=1
  fi
done
[ "$status" = 0 ] && rm -rf "$work"
exit "$status"
