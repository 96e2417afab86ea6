#!/usr/bin/env bash
# Figures of the web page (docs/web.md), as Markdown for bench/RESULTS.md,
# all measured in one run:
#  - the sizes of the module, its glue and the pages, raw and gzipped;
#  - the time from opening the single-file page with ?q=parent(X, Y). to
#    that answer, against loading an empty page from disk;
#  - the time from reloading the page, its session kept in the browser, to
#    its first prompt;
#  - the scripted session (make_session.sh ours session, its 199 queries
#    before halt) answered by the native build in-process through the same
#    session calls (web/native_session.cpp, the reference), by the module
#    under node, by the page in Chromium (worker, messages, console), and by
#    the native program through a pipe (session_driver), as a user runs it,
#    the driver and the program sharing one CPU as in bench/compare.sh;
#  - the same session typed into the page line by line: the median query to
#    its answer shown, over all of them, the first 50 and the last 50, and
#    the whole session to the frame drawn after each answer; then Stop, from
#    the click to the next prompt, and the peak memory of the tab's renderer.
# With --against REV, the page of that revision is built too (from
# `git archive`, by its own scripts/web.sh, in build-web-against/) and
# measured side by side with this one, their runs taking turns, and the
# tables give this build's figures as ratios to that one's.
#   bench/web.sh [--against REV]    RUNS=N to change the count (15)
# Builds what is missing: build-web (scripts/web.sh) and the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/cmake_build.sh
runs=${RUNS:-15}
against=""
[ "${1:-}" = --against ] && against=${2:?--against needs a revision}
[ -f build-web/index.html ] || bash scripts/web.sh --no-tests >/dev/null
cmake_build all -- prolog_runtime session_driver native_session >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make_session.sh ours session | grep -vx 'halt.' >"$work/session"
queries=$(wc -l <"$work/session")

sites=(build-web/site)
if [ -n "$against" ]; then
  mkdir "$work/against"
  git archive "$against" | tar -x -C "$work/against"
  (cd "$work/against" && bash scripts/web.sh --no-tests >/dev/null)
  rm -rf build-web-against
  mv "$work/against/build-web" build-web-against
  sites+=(build-web-against/site)
fi

gzipped() { gzip -9c "$1" | wc -c; }
if [ -z "$against" ]; then
  echo "| file | bytes | gzipped |"
  echo "|---|---|---|"
  for file in site/prolog.wasm site/prolog.js site/worker.js site/prolog_session.js \
    site/saved_session.js site/page.js site/console_view.js site/session_workers.js \
    site/typed_lines.js site/keeping.js index.html; do
    [ -f "build-web/$file" ] || continue
    echo "| \`$file\` | $(wc -c <"build-web/$file") | $(gzipped "build-web/$file") |"
  done
else
  echo "| file | before, bytes | gzipped | after, bytes | gzipped | gzipped, ratio |"
  echo "|---|---|---|---|---|---|"
  for file in site/prolog.wasm site/prolog.js site/worker.js site/prolog_session.js \
    site/saved_session.js site/page.js site/console_view.js site/session_workers.js \
    site/typed_lines.js site/keeping.js index.html; do
    before=build-web-against/$file
    after=build-web/$file
    if [ -f "$before" ]; then
      b=$(wc -c <"$before") bg=$(gzipped "$before")
    else
      b="—" bg="—"
    fi
    a=$(wc -c <"$after") ag=$(gzipped "$after")
    ratio="—"
    [ -f "$before" ] && ratio=$(awk -v a="$ag" -v b="$bg" 'BEGIN { printf "%.2fx", a / b }')
    echo "| \`$file\` | $b | $bg | $a | $ag | $ratio |"
  done
  awk -v bw="$(gzipped build-web-against/site/prolog.wasm)" -v bj="$(gzipped build-web-against/site/prolog.js)" \
    -v aw="$(gzipped build-web/site/prolog.wasm)" -v aj="$(gzipped build-web/site/prolog.js)" 'BEGIN {
    printf "| module and glue, gzipped | | %d | | %d | %.2fx |\n", bw + bj, aw + aj, (aw + aj) / (bw + bj) }'
fi
echo

declare -A TYPED_ROWS=(
  [typed_answer_ms]="a query, Enter to its answer shown, ms"
  [typed_early_ms]="the first 50 queries, each, ms"
  [typed_late_ms]="the last 50 queries, each, ms"
  [typed_frames_ms]="the whole session, each Enter to the frame after its answer, ms"
  [stop_ms]="Stop, the click to the next prompt, ms"
  [peak_mib]="the tab's renderer, peak resident memory, MiB"
)
field() { sed -n "s/^$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
native=$(build/bench/web/native_session "$work/session" "$runs")
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
piped=$("${pin[@]}" build/bench/session/session_driver --runs "$runs" "$work/session" -- \
  build/prolog_runtime/prolog_runtime)
web=$(node bench/web/web_bench.mjs "$work/session" "$runs" "${sites[@]}")

if [ -z "$against" ]; then
  awk -v q="$queries" -v native="$(field median_ms "$native")" \
    -v piped="$(field median_wall_ms "$piped")" \
    -v node="$(field 0.node_ms "$web")" -v page="$(field 0.page_ms "$web")" \
    -v page_min="$(field 0.page_min_ms "$web")" -v page_max="$(field 0.page_max_ms "$web")" \
    -v first="$(field 0.first_answer_ms "$web")" -v empty="$(field empty_page_ms "$web")" \
    -v reload="$(field 0.reload_ms "$web")" '
  function row(what, ms, ratio) {
    printf "| %s | %.2f | %.1f | %.2fx |\n", what, ms, 1000 * ms / q, ratio
  }
  BEGIN {
    printf "| %d queries, answered by | ms | µs a query | ratio |\n|---|---|---|---|\n", q
    row("the native build, in-process, through the session calls (reference)", native, 1)
    row("the module under node, in-process", node, node / native)
    row("the page in Chromium: worker, messages, console", page, page / native)
    row("the native program through a pipe, one read a query", piped, piped / native)
    printf "\nThe page'"'"'s runs spread from %.0f to %.0f ms.\n", page_min, page_max
    printf "\n| opening | ms | ratio |\n|---|---|---|\n"
    printf "| an empty page from disk, loaded (reference) | %.1f | 1.0x |\n", empty
    printf "| the single-file page from disk, `?q=parent(X%%2C%%20Y).` to that answer | %.1f | %.1fx |\n", first, first / empty
    printf "| a reload of the page, its session kept, to the first prompt | %.1f | %.1fx |\n", reload, reload / empty
  }'
  echo
  echo "| the session typed line by line, Stop, memory | median |"
  echo "|---|---|"
  for key in typed_answer_ms typed_early_ms typed_late_ms typed_frames_ms stop_ms peak_mib; do
    echo "| ${TYPED_ROWS[$key]} | $(field "0.$key" "$web") |"
  done
  exit 0
fi

values=()
for key in node_ms node_min_ms page_ms page_min_ms page_max_ms first_answer_ms first_answer_min_ms \
  reload_ms reload_min_ms; do
  values+=(-v "$key=$(field "0.$key" "$web")" -v "${key}_b=$(field "1.$key" "$web")")
done
awk -v q="$queries" -v native="$(field median_ms "$native")" \
  -v piped="$(field median_wall_ms "$piped")" -v empty="$(field empty_page_ms "$web")" \
  "${values[@]}" -v rev="$against" '
function row(what, before, after, before_min, after_min) {
  printf "| %s | %.2f | %.2f | %.2fx | %.2f | %.2f | %.2fx |\n", what, before, after, after / before,
    before_min, after_min, after_min / before_min
}
BEGIN {
  printf "| ms | before (%s), median | after, median | ratio | before, fastest | after, fastest | ratio |\n", rev
  printf "|---|---|---|---|---|---|---|\n"
  row(sprintf("%d queries, the page in Chromium: worker, messages, console", q),
    page_ms_b, page_ms, page_min_ms_b, page_min_ms)
  row(sprintf("%d queries, the module under node, in-process", q),
    node_ms_b, node_ms, node_min_ms_b, node_min_ms)
  row("opening the single-file page from disk, `?q=parent(X%2C%20Y).` to that answer",
    first_answer_ms_b, first_answer_ms, first_answer_min_ms_b, first_answer_min_ms)
  row("a reload of the page, its session kept, to the first prompt",
    reload_ms_b, reload_ms, reload_min_ms_b, reload_min_ms)
  printf "\nThe page'"'"'s runs spread from %.0f to %.0f ms before, from %.0f to %.0f ms after.\n",
    page_min_ms_b, page_max_ms_b, page_min_ms, page_max_ms
  printf "\n| references, same run | ms |\n|---|---|\n"
  printf "| %d queries, the native build in-process, through the session calls | %.2f |\n", q, native
  printf "| %d queries, the native program through a pipe, one read a query | %.2f |\n", q, piped
  printf "| an empty page from disk, loaded | %.1f |\n", empty
}'
echo
echo "| the session typed line by line, Stop, memory | before ($against), median | after, median | ratio |"
echo "|---|---|---|---|"
for key in typed_answer_ms typed_early_ms typed_late_ms typed_frames_ms stop_ms peak_mib; do
  awk -v what="${TYPED_ROWS[$key]}" -v b="$(field "1.$key" "$web")" -v a="$(field "0.$key" "$web")" \
    'BEGIN { printf "| %s | %s | %s | %.2fx |\n", what, b, a, a / b }'
done
