#!/usr/bin/env bash
# Figures of the web page (docs/web.md), as Markdown for bench/RESULTS.md,
# all measured in one run:
#  - the sizes of the module, its glue and the pages, raw and gzipped;
#  - the time from opening the single-file page with ?q=parent(X, Y). to
#    that answer, against loading an empty page from disk;
#  - the scripted session (make_session.sh ours session, its 199 queries
#    before halt) answered by the native build in-process through the same
#    session calls (web/native_session.cpp, the reference), by the module
#    under node, by the page in Chromium (worker, messages, console), and by
#    the native program through a pipe (session_driver), as a user runs it,
#    the driver and the program sharing one CPU as in bench/compare.sh.
#   bench/web.sh              RUNS=N to change the count (15)
# Builds what is missing: build-web (scripts/web.sh) and the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-15}
[ -f build-web/index.html ] || bash scripts/web.sh --no-tests >/dev/null
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target prolog_runtime session_driver native_session >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make_session.sh ours session | grep -vx 'halt.' >"$work/session"
queries=$(wc -l <"$work/session")

echo "| file | bytes | gzipped |"
echo "|---|---|---|"
for file in build-web/site/prolog.wasm build-web/site/prolog.js build-web/site/worker.js \
  build-web/site/prolog_session.js build-web/site/page.js build-web/index.html; do
  echo "| \`${file#build-web/}\` | $(wc -c <"$file") | $(gzip -9c "$file" | wc -c) |"
done
echo

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
native=$(build/bench/web/native_session "$work/session" "$runs")
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
piped=$("${pin[@]}" build/bench/session/session_driver --runs "$runs" "$work/session" -- \
  build/prolog_runtime/prolog_runtime)
web=$(node bench/web/web_bench.mjs "$work/session" "$runs")

awk -v q="$queries" -v native="$(field median_ms "$native")" \
  -v piped="$(field median_wall_ms "$piped")" \
  -v node="$(field node_ms "$web")" -v page="$(field page_ms "$web")" \
  -v page_min="$(field page_min_ms "$web")" -v page_max="$(field page_max_ms "$web")" \
  -v first="$(field first_answer_ms "$web")" -v empty="$(field empty_page_ms "$web")" '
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
}'
