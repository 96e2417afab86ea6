# Whether a run left the checkout as it found it: tests write only into
# build folders (git-ignored), never into the source tree. Sourced by
# scripts/test.sh.

# What the checkout holds besides its last commit, in one line per path:
# every changed or untracked file that git does not ignore, with a hash of
# its contents, so that a file already changed before the run and changed
# again by it shows too. Nothing outside a git checkout.
source_tree_state() {
  git rev-parse --is-inside-work-tree >/dev/null 2>&1 || return 0
  git status --porcelain=v1 --untracked-files=all -z | tr '\0' '\n' |
    while IFS= read -r entry; do
      local path=${entry:3}
      [ -n "$path" ] || continue
      if [ -f "$path" ]; then
        echo "$entry $(git hash-object -- "$path")"
      else
        echo "$entry"
      fi
    done
}

# expect_source_tree_as STATE: fails, naming each path, unless the
# checkout is as source_tree_state said it was.
expect_source_tree_as() {  # expect_source_tree_as STATE
  local now
  now=$(source_tree_state)
  [ "$now" = "$1" ] && return 0
  echo "the run changed the source tree (tests must write into build folders only):" >&2
  diff <(echo "$1") <(echo "$now") | sed -n 's/^[<>] \(..*\)/  \1/p' >&2
  return 1
}
