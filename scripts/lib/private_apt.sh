# apt with a state of its own: source lists, package lists and downloads in
# one folder, so that fetching a source package or a package of another
# suite leaves the machine's apt set-up as it was. Sourced by
# scripts/windows/sqlite_source.sh and scripts/windows/qemu_i386.sh.

# Makes the folders of a private apt state under APT_DIR.
private_apt_prepare() {  # private_apt_prepare APT_DIR
  mkdir -p "$1/sources.list.d" "$1/lists/partial" "$1/cache/archives/partial"
}

# apt-get or apt-cache on the private state in APT_DIR, for packages of the
# machine's own architecture.
private_apt() {  # private_apt APT_DIR COMMAND ARGS...
  local apt_dir=$1 command=$2
  shift 2
  "$command" -q -o Dir::Etc::SourceList="$apt_dir/sources.list" \
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
    -o Dir::State::Lists="$apt_dir/lists" \
    -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root \
    -o APT::Architectures="$(dpkg --print-architecture)" "$@"
}

# The machine's own source files: one-line .list files and deb822 .sources
# files (apt reads no other file names).
machine_list_files() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && echo "$file"
  done
  return 0
}
machine_deb822_files() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && echo "$file"
  done
  return 0
}
