#!/usr/bin/env bash
# Figures of the web page (docs/web.md), as Markdown for bench/RESULTS.md:
# the module's and the page's sizes, raw and gzipped; the time from opening
# the page to its first answer, against loading an empty page; and the time
# per query of the scripted session (make_session.sh ours session, 200
# queries) answered by the module under node and by the page in Chromium,
# against the native program on the same session, all in one run.
#   bench/web.sh              RUNS=N to change the count (15)
# Builds what is missing: build-web (scripts/web.sh) and the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-15}
[ -f build-web/index.html ] || bash scripts/web.sh --no-tests >/dev/null
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target prolog_runtime session_driver prompt_echo >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make_session.sh ours session >"$work/session"
queries=$(wc -l <"$work/session")

echo "| file | bytes | gzipped |"
echo "|---|---|---|"
for file in build-web/site/prolog.wasm build-web/site/prolog.js build-web/site/worker.js \
  build-web/site/prolog_session.js build-web/site/page.js build-web/index.html; do
  echo "| \`${file#build-web/}\` | $(wc -c <"$file") | $(gzip -9c "$file" | wc -c) |"
done
echo

# The native program fed by the lockstep driver, and the driver's round
# trips alone (a program that only prompts): their difference is the work.
driver=build/bench/session/session_driver
native=$($driver --runs "$runs" "$work/session" -- build/prolog_runtime/prolog_runtime)
floor=$($driver --runs "$runs" "$work/session" -- build/bench/session/prompt_echo)
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
native_ms=$(field median_wall_ms "$native")
floor_ms=$(field median_wall_ms "$floor")
web=$(node bench/web_bench.mjs "$work/session" "$runs")
value() { sed -n "s/^$1=//p" <<<"$web"; }

awk -v q="$queries" -v native="$native_ms" -v floor="$floor_ms" \
  -v node="$(value node_ms)" -v page="$(value page_ms)" \
  -v first="$(value first_answer_ms)" -v empty="$(value empty_page_ms)" 'BEGIN {
  work = native - floor
  printf "| what | ms | ratio |\n|---|---|---|\n"
  printf "| opening the page to its first answer (`?q=parent(X%%2C%%20Y).`) | %.1f | %.1fx an empty page |\n", first, first / empty
  printf "| an empty page from disk, loaded (reference) | %.1f | 1.0x |\n", empty
  printf "| session of %d queries, native program through a pipe, less the pipe round trips (reference) | %.2f (%.1f µs a query) | 1.0x |\n", q, work, 1000 * work / q
  printf "| the same, module under node, in-process | %.2f (%.1f µs a query) | %.2fx |\n", node, 1000 * node / q, node / work
  printf "| the same, page in Chromium: worker, messages and console | %.2f (%.1f µs a query) | %.2fx |\n", page, 1000 * page / q, page / work
  printf "| native program through a pipe, round trips included | %.2f | %.2fx |\n", native, native / work
}'
