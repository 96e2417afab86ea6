# The Windows installers, checked as Windows would use them. Sourced by
# check_windows.sh, whose variables (dist, build, version, name, scratch,
# source_dir, WINE_TRANSCRIPTS) and unpacked zip (check_zip) it uses;
# each function fails the script (set -e) on the first fault.

# msi_table MSI TABLE: the rows of one table of MSI, tab-separated, without
# the three header lines msiinfo writes.
msi_table() {
  msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r'
}

# msi_property MSI NAME: one value of the Property table.
msi_property() {
  msi_table "$1" Property | awk -F '\t' -v name="$2" '$1 == name { print $2 }'
}

fail() {
  echo "$*" >&2
  return 1
}

# The files below DIR with their sizes. Stripping stamps a Windows image
# with the time it ran, so the installer's programs and the zip's differ in
# those bytes only.
files_and_sizes() {  # files_and_sizes DIR
  (cd "$1" && find . -type f -printf '%P %s\n' | sort)
}

# expect_same_files DIR1 DIR2 WHAT: the same files of the same sizes.
expect_same_files() {
  diff <(files_and_sizes "$1") <(files_and_sizes "$2") || fail "$3"
}

# The tables of MSI say what the installer does: the version, a 32- or
# 64-bit package whose folder lies under the Program Files of its kind, an
# upgrade of older versions of its upgrade code, a Start-menu entry for
# gui_db_app; and it carries the files of the zip.
check_msi_tables() {  # check_msi_tables MSI BITS ZIP_ROOT
  local msi=$1 bits=$2 zip_root=$3 upgrade_code folder
  declare -A template=([32]=Intel [64]=x64) program_files=([32]=ProgramFilesFolder
                                                            [64]=ProgramFiles64Folder)
  [[ $(msiinfo suminfo "$msi") == *"Template: ${template[$bits]};"* ]] ||
    fail "$msi is no ${template[$bits]} package: $(msiinfo suminfo "$msi" | grep Template)"
  [ "$(msi_property "$msi" ProductVersion)" = "$version" ] ||
    fail "$msi has the version $(msi_property "$msi" ProductVersion), not $version"
  msi_table "$msi" Directory | grep -qP "^INSTALLDIR\t${program_files[$bits]}\t" ||
    fail "$msi installs outside ${program_files[$bits]}: $(msi_table "$msi" Directory)"
  upgrade_code=$(msi_property "$msi" UpgradeCode)
  msi_table "$msi" Upgrade | grep -qP "^\Q$upgrade_code\E\t\t\Q$version\E\t" ||
    fail "$msi upgrades no older version of $upgrade_code: $(msi_table "$msi" Upgrade)"
  msi_table "$msi" Shortcut | grep -qP '\t\[INSTALLDIR\]gui_db_app\.exe\t' ||
    fail "$msi has no Start-menu entry for gui_db_app: $(msi_table "$msi" Shortcut)"
  rm -rf "$scratch/msi$bits"
  mkdir "$scratch/msi$bits"
  msiextract -C "$scratch/msi$bits" "$msi" >/dev/null
  # msiextract names the folders of the system as it likes: the install
  # folder is the one with the installer's name for it.
  folder=$(msi_table "$msi" Directory | awk -F '\t' '$1 == "INSTALLDIR" { print $3 }')
  expect_same_files "$zip_root" "$(find "$scratch/msi$bits" -type d -name "$folder")" \
    "$msi and the win$bits zip carry different files"
}

# The installed runtime, typed at line by line: the banner, one query and
# its answer, then halt and exit code 0.
expect_runtime_answers() {  # expect_runtime_answers LAUNCHER PROGRAM
  local banner answer status=0 pid
  # The process id is taken at once: bash unsets runtime_PID as soon as
  # the program has ended.
  coproc runtime { "$1" "$2"; }
  pid=$runtime_PID
  IFS= read -r -t 60 banner <&"${runtime[0]}" || true
  printf 'parent(john, X).\n' >&"${runtime[1]}"
  IFS= read -r -t 60 answer <&"${runtime[0]}" || true
  printf 'halt.\n' >&"${runtime[1]}"
  wait "$pid" || status=$?
  [ "$banner" = $'Interactive PROLOG runtime\r' ] && [ "$answer" = $'?- X = mary.\r' ] &&
    [ "$status" -eq 0 ] ||
    fail "the installed runtime wrote '$banner', '$answer' and ended with $status"
}

# The Uninstall entries of the wine prefix named NAME, as "version" lines.
installed_versions() {  # installed_versions LAUNCHER NAME
  "$1" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
    tr -d '\r' | awk -v name="$2" '
      /^HKEY/ { shown = 0 }
      $1 == "DisplayName" { $1 = $2 = ""; shown = (substr($0, 3) == name) }
      $1 == "DisplayVersion" && shown { print $3 }'
}

# The paths of the wine prefix's Start menus (the user's and everyone's)
# that end in PATH, and what lies below them.
start_menu() {  # start_menu PATH
  find "$WINEPREFIX/drive_c" -path "*/Start Menu/Programs/$1*"
}

# MSI installed by msiexec in a fresh wine prefix: its files under Program
# Files run as the zip's do, gui_db_app has a Start-menu entry and the
# product an entry in the list of installed programs; a newer installer
# (NEWER_MSI) replaces it and refuses to be replaced by it again; uninstalling
# leaves none of its files, folders or entries.
check_msi_install() {  # check_msi_install MSI NEWER_MSI LAUNCHER WINEARCH ZIP_ROOT
  local msi=$1 newer=$2 launcher=$3 zip_root=$5 product folder dir newer_version
  product=$(msi_property "$msi" ProductName)
  folder=$(msi_table "$msi" Directory | awk -F '\t' '$1 == "INSTALLDIR" { print $3 }')
  (
    use_fresh_wine_prefix "$launcher" "$4"
    dir=$WINEPREFIX/drive_c/Program\ Files/$folder
    "$launcher" msiexec /i "$msi" /qn || fail "msiexec /i $msi failed"
    expect_same_files "$zip_root" "$dir" "the install in $dir differs from the zip"
    run_test_lists "$build" "$dir" "$launcher" .exe "$WINE_TRANSCRIPTS"
    expect_runtime_answers "$launcher" "$dir/prolog_runtime.exe"
    cmp <("$launcher" "$dir/console_demo.exe") <("$build/console_demo/console_demo") ||
      fail "the installed console_demo.exe writes other bytes than the native one"
    [ -n "$(start_menu "$product/gui_db_app.lnk")" ] ||
      fail "no Start-menu entry for gui_db_app in a folder $product"
    [ "$(installed_versions "$launcher" "$product")" = "$version" ] ||
      fail "installed programs list $product as: $(installed_versions "$launcher" "$product")"

    "$launcher" msiexec /i "$newer" /qn || fail "msiexec /i $newer failed"
    newer_version=$(msi_property "$newer" ProductVersion)
    [ "$(installed_versions "$launcher" "$product")" = "$newer_version" ] ||
      fail "after the upgrade, installed: $(installed_versions "$launcher" "$product")"
    ! "$launcher" msiexec /i "$msi" /qn ||
      fail "the older installer replaced the newer version"

    "$launcher" msiexec /x "$newer" /qn || fail "msiexec /x $newer failed"
    [ ! -e "$dir" ] || fail "left after uninstalling: $(find "$dir")"
    [ -z "$(start_menu "$product")" ] ||
      fail "left in the Start menu after uninstalling: $(start_menu "$product")"
    [ -z "$(installed_versions "$launcher" "$product")" ] ||
      fail "installed programs still list $product"
    echo "$(basename "$msi"): installed, run, upgraded and removed under $launcher"
  )
}

# A newer installer of the same files (msi.sh given a version) says that
# version and shares the upgrade code, so that it replaces the older one.
check_newer_msi() {  # check_newer_msi MSI NEWER_MSI NEWER_VERSION
  local msi=$1 newer=$2 newer_version=$3
  [ "$(msi_property "$newer" ProductVersion)" = "$newer_version" ] ||
    fail "$newer has the version $(msi_property "$newer" ProductVersion), not $newer_version"
  [ "$(msi_property "$newer" UpgradeCode)" = "$(msi_property "$msi" UpgradeCode)" ] ||
    fail "$newer has another upgrade code than $msi"
}

# check_msi BITS [LAUNCHER WINEARCH]: the installer of the Windows build
# beside BUILD_DIR, read; with a LAUNCHER also installed and run.
check_msi() {
  local bits=$1 launcher=${2:-} msi zip_root newer_version newer
  echo "=== $name-$version-win$bits.msi"
  msi=$(only_match "win$bits installer" "$dist/$name-$version-win$bits.msi")
  zip_root=$scratch/win$bits/$name-$version-win$bits
  check_msi_tables "$msi" "$bits" "$zip_root"
  # The same files as the next patch version, which the upgrade installs.
  newer_version=${version%.*}.$((${version##*.} + 1))
  bash "$source_dir/scripts/windows/msi.sh" "$(dirname "$build")/build-release-win$bits" \
    "$scratch/newer$bits" "$newer_version" >/dev/null
  newer=$(only_match "win$bits installer of $newer_version" \
    "$scratch/newer$bits/$name-$newer_version-win$bits.msi")
  check_newer_msi "$msi" "$newer" "$newer_version"
  [ -n "$launcher" ] || return 0
  check_msi_install "$msi" "$newer" "$launcher" "$3" "$zip_root"
}
