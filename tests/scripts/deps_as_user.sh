#!/usr/bin/env bash
# scripts/lib/deps.sh run by a user who is not root: with a package missing it
# installs nothing (no apt, so no "Permission denied"), names exactly the
# missing packages and the command that installs them, and fails; with
# nothing missing it says nothing and succeeds; a package that dpkg lists
# without having installed it is missing. Run as root, the cases run
# as the user `nobody`; the packages asked for are ones that cannot exist,
# so the machine is never changed.
# Usage: deps_as_user.sh SOURCE_DIR
set -euo pipefail
deps=$1/scripts/lib/deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy that any user can read, wherever the checkout lies, and a set-up
# script that sources it, as scripts/*.sh do, and runs its argument.
cp "$deps" "$work/deps.sh"
printf '%s\n' '. "$(dirname "$0")/deps.sh"' 'eval "$1"' >"$work/setup.sh"
# A package database of dpkg's own format holding one package in each state
# dpkg-query reports; only the first is installed. dpkg-query reads it in
# place of the machine's through DPKG_ADMINDIR.
mkdir -p "$work/dpkg/info" "$work/dpkg/updates"
touch "$work/dpkg/available"
for entry in "whole:install ok installed" "held:hold ok installed" \
             "half:install reinstreq half-installed" "gone:install ok not-installed" \
             "unpacked:install ok unpacked" "configs:deinstall ok config-files"; do
  printf 'Package: veduv-%s\nStatus: %s\nArchitecture: all\nVersion: 1.0\n' \
    "${entry%%:*}" "${entry#*:}"
  printf 'Maintainer: nobody <nobody@example.org>\nDescription: test\n\n'
done >"$work/dpkg/status"
chmod -R a+rX "$work"

# How to become a user who is not root. As root, setpriv turns into `nobody`
# where that user is mapped; in a user namespace that maps root alone (as
# some CI sandboxes do) a nested namespace maps us to nobody's number
# instead. Either way `id -u` is not 0, which is all deps.sh looks at.
user=(env)
if [ "$(id -u)" = 0 ]; then
  if setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
    user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env)
  elif unshare --user --map-user=65534 --map-group=65534 true 2>/dev/null; then
    user=(unshare --user --map-user=65534 --map-group=65534 env)
  else
    echo "skipped: this machine lets root become no other user (no setpriv to nobody, no user namespace)"
    exit 77
  fi
fi

as_user() {  # as_user COMMAND: runs setup.sh COMMAND as a user who is not root
  (cd / && "${user[@]}" -i PATH="$PATH" HOME="$work" bash "$work/setup.sh" "$1")
}

failures=0
fail() { echo "FAILED: $1" >&2; failures=$((failures + 1)); }

# case_ NAME STATUS EXPECTED COMMAND: COMMAND's exit status and its whole
# output (both streams).
case_() {
  local name=$1 want_status=$2 want_output=$3 command=$4 output status=0
  output=$(as_user "$command" 2>&1) || status=$?
  [ "$status" = "$want_status" ] || fail "$name: exit status $status, expected $want_status"
  [ "$output" = "$want_output" ] ||
    fail "$name: output differs:"$'\n'"--- got:"$'\n'"$output"$'\n'"--- expected:"$'\n'"$want_output"
}

case_ "packages missing" 1 \
  "setup.sh: missing Debian packages: veduv-no-such-package veduv-nor-this-one
setup.sh: as root, run this and then start again: apt-get install --no-install-recommends veduv-no-such-package veduv-nor-this-one" \
  "install_missing dpkg veduv-no-such-package bash veduv-nor-this-one"
case_ "nothing missing" 0 "" "install_missing dpkg bash"
# Only a package dpkg lists as installed counts: one it lists in any other
# state (half installed, not installed, unpacked, only its configuration
# files left) is missing.
case_ "listed but not installed" 1 \
  "setup.sh: missing Debian packages: veduv-half veduv-gone veduv-unpacked veduv-configs
setup.sh: as root, run this and then start again: apt-get install --no-install-recommends veduv-half veduv-gone veduv-unpacked veduv-configs" \
  "export DPKG_ADMINDIR=$work/dpkg; install_missing veduv-whole veduv-half veduv-gone veduv-held veduv-unpacked veduv-configs"
# The caller stops there (set -e), as every set-up script runs.
case_ "script stops" 1 \
  "setup.sh: missing Debian packages: veduv-no-such-package
setup.sh: as root, run this and then start again: apt-get install --no-install-recommends veduv-no-such-package" \
  "set -e; install_missing veduv-no-such-package; echo went on"
case_ "foreign architecture" 1 \
  "setup.sh: packages of the architecture veduv-arch cannot be installed yet
setup.sh: as root, run this and then start again: dpkg --add-architecture veduv-arch && apt-get update" \
  "add_architecture veduv-arch"

[ "$failures" = 0 ] && echo "deps.sh as $(as_user 'id -un' 2>&1): every case as expected"
exit "$failures"
