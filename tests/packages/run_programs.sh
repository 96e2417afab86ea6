# Runs the programs of an install or an unpacked package where they lie,
# through the test lists of the build tree (their PROGRAM_BIN_DIR layout,
# see tests/support/child_process.h) and a run of gui_db_app. Sourced by
# check_install.sh and check_packages.sh; each function fails the script
# (set -e) on the first fault.

# No setting of the caller may help the programs find their parts.
unset PROGRAM_DIR PROGRAM_LAUNCHER PROGRAM_SUFFIX LD_LIBRARY_PATH

# Prints the one existing path among its arguments; fails unless there is
# exactly one.
only_match() {  # only_match WHAT PATH...
  local what=$1 path found=()
  shift
  for path in "$@"; do
    [ -e "$path" ] && found+=("$path")
  done
  if [ ${#found[@]} -ne 1 ]; then
    echo "expected exactly one $what, found: ${found[*]:-none}" >&2
    return 1
  fi
  echo "${found[0]}"
}

expect_files() {  # expect_files DIR RELATIVE_PATH...
  local dir=$1 file
  shift
  for file in "$@"; do
    [ -f "$dir/$file" ] || { echo "missing: $dir/$file" >&2; return 1; }
  done
}

# Test-only builds never reach a user.
expect_no_test_builds() {  # expect_no_test_builds DIR
  local found
  found=$(find "$1" -name '*_no_memory*' -o -name 'orvexqt5-recording')
  [ -z "$found" ] || { echo "test builds installed: $found" >&2; return 1; }
}

# The runtime's transcripts and console_demo's program tests, run against
# the programs in BIN (through LAUNCHER, e.g. wine, when given), and run
# natively the guides' examples and the libraries the runtime needs at
# start (the C library alone) too. FILTER narrows the transcripts (gtest
# syntax).
run_test_lists() {  # run_test_lists BUILD BIN [LAUNCHER SUFFIX FILTER]
  local build=$1 bin=$2 launcher=${3:-} suffix=${4:-} filter=${5:-*}
  local -a place=(PROGRAM_BIN_DIR="$bin" PROGRAM_LAUNCHER="$launcher"
                  PROGRAM_SUFFIX="$suffix")
  env "${place[@]}" "$build/tests/transcripts/transcript_test" \
    --gtest_brief=1 --gtest_filter="$filter"
  env "${place[@]}" "$build/console_demo/tests/console_demo_tests" \
    --gtest_brief=1 --gtest_filter='ConsoleDemoProgram.*'
  if [ -z "$launcher" ]; then
    env "${place[@]}" "$build/tests/docs/doc_examples_test" --gtest_brief=1
    env "${place[@]}" "$build/tests/startup/needed_libraries_test" --gtest_brief=1
  fi
}

# Runs gui_db_app (COMMAND...) in a fresh folder with its window closed by
# the library soon after it starts, and fails unless it ended with 0 and
# left a committed SQLite database and a report of its window, free of
# errors.
expect_window_run() {  # expect_window_run WHAT COMMAND...
  local what=$1 work status=0
  shift
  work=$(mktemp -d)
  (cd "$work" && QT_QPA_PLATFORM=offscreen ORVEX_AUTOCLOSE_MS=300 \
    ORVEX_REPORT=report.txt timeout 120 "$@" </dev/null) || status=$?
  if [ "$status" -ne 0 ] ||
    [ "$(head -c 15 "$work/DATA" 2>/dev/null)" != "SQLite format 3" ] ||
    [ "$(head -n 1 "$work/report.txt")" != \
      "window title: vEduv Qt5 Console / DEBUG" ] ||
    grep -q 'error:' "$work/report.txt"; then
    echo "gui_db_app on $what failed (exit $status):" >&2
    cat "$work/report.txt" >&2 2>/dev/null || true
    rm -rf "$work"
    return 1
  fi
  rm -rf "$work"
  echo "gui_db_app: ran on $what"
}

# gui_db_app in BIN, with nothing in its environment pointing at a library,
# must load the Qt orvexqt5 found through its run path (below ROOT), draw
# off screen, and leave a committed SQLite database.
run_gui_db_app_on_qt() {  # run_gui_db_app_on_qt ROOT BIN
  local root=$1 bin=$2 loaded
  loaded=$(ldd "$bin/gui_db_app" | awk '$1 == "liborvexqt5.so" { print $3 }')
  case $loaded in
    "$root"/*) ;;
    *) echo "gui_db_app loads orvexqt5 from '$loaded', not from $root" >&2
       return 1 ;;
  esac
  expect_window_run "the Qt orvexqt5 from $loaded" "$bin/gui_db_app"
}

# gui_db_app.exe in BIN, started by LAUNCHER (wine, on the display its
# session has), must open its window on the Win32 orvexqt5.dll beside it
# and leave a committed SQLite database.
run_gui_db_app_on_win32() {  # run_gui_db_app_on_win32 BIN LAUNCHER
  expect_window_run "the Win32 orvexqt5.dll in $1" "$2" "$1/gui_db_app.exe"
}

# gui_db_app in BIN on a recording orvexqt5 (the one beside it, or the one
# the ENV entries pick), which logs its calls: the run starts the library
# and ends with 0. LAUNCHER and SUFFIX may be empty.
run_gui_db_app_recorded() {  # run_gui_db_app_recorded BIN LAUNCHER SUFFIX [ENV...]
  local bin=$1 launcher=$2 suffix=$3 work status=0 first
  shift 3
  work=$(mktemp -d)
  (cd "$work" && env "$@" ORVEX_LOG=calls.log timeout 120 \
    $launcher "$bin/gui_db_app$suffix" </dev/null) || status=$?
  first=$(head -n 1 "$work/calls.log" 2>/dev/null | tr -d '\r')
  rm -rf "$work"
  if [ "$status" -ne 0 ] ||
    [ "$first" != 'ZOdudUdInitialize("vEduv Qt5 Console / DEBUG") -> 1' ]; then
    echo "gui_db_app on the recording orvexqt5: exit $status, first call '$first'" >&2
    return 1
  fi
  echo "gui_db_app: ran on the recording orvexqt5"
}

# Every program in ROOT/bin has a manual page below ROOT/share/man that man
# finds by the program's name and renders without a warning.
expect_man_pages() {  # expect_man_pages ROOT
  local root=$1 program name page
  for program in "$root"/bin/*; do
    name=$(basename "$program")
    page=$(MANPATH=$root/share/man man -w "$name" 2>/dev/null) || true
    [[ $page == "$root/share/man/man1/$name.1.gz" ]] ||
      { echo "man finds no page for $name below $root/share/man: '$page'" >&2; return 1; }
    bash "$(dirname "${BASH_SOURCE[0]}")/../../man/tests/render_man_pages.sh" "$page"
  done
}
