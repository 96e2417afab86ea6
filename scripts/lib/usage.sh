# What every script a user runs does with its command line, before any
# other work: --help (or -h) prints USAGE and HELP on standard output and
# ends with 0; a word the script does not take is refused with one line on
# standard error, which names it and gives USAGE, and exit code 2.
# Sourced by each such script after it has set USAGE (one line) and HELP.

show_usage_and_exit() {
  echo "$USAGE"
  echo "$HELP"
  exit 0
}

refuse_argument() {  # refuse_argument WORD
  echo "${0##*/}: '$1' is not taken here; $USAGE" >&2
  exit 2
}

# For a script that takes no words but --help.
take_no_arguments() {  # take_no_arguments "$@"
  case ${1:-} in
    "") ;;
    -h | --help) show_usage_and_exit ;;
    *) refuse_argument "$1" ;;
  esac
}
