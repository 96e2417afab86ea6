#!/usr/bin/env bash
# The web page against three Prolog systems for the browser (swipl-wasm,
# tau-prolog, trealla, pinned in bench/web/peers/package.json), measured in
# one headless Chromium, every page served alike by one local server, the
# pages taking turns in RUNS rounds (bench/web/peers_bench.mjs says what is
# timed). Writes the section "The page against other Prolog systems in the
# browser" of bench/RESULTS.md, replacing the one there, and prints it.
#   bench/web_peers.sh              RUNS=N to change the count (15)
# Builds the page if it is missing (scripts/web.sh) and installs the peers
# with npm into bench/web/peers/node_modules; without npm or its registry
# it says that the peers were skipped, and why, and measures the page alone.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-15}
[ -f build-web/site/index.html ] || bash scripts/web.sh --no-tests >/dev/null
if [ ! -f tests/web/node_modules/puppeteer-core/package.json ] &&
  ! (cd tests/web && timeout 600 npm ci --no-audit --no-fund >/dev/null 2>&1); then
  echo "web_peers.sh: puppeteer-core, which drives Chromium, could not be installed with npm" \
    "(tests/web/package.json): nothing can be measured without it" >&2
  exit 1
fi

peers=bench/web/peers
skipped=""
if [ ! -f $peers/node_modules/swipl-wasm/package.json ] || [ ! -f $peers/node_modules/tau-prolog/package.json ] ||
  [ ! -f $peers/node_modules/trealla/package.json ]; then
  if ! command -v npm >/dev/null; then
    skipped="npm is not installed"
  elif ! (cd $peers && timeout 600 npm ci --no-audit --no-fund >/dev/null 2>&1); then
    skipped="npm could not install them from its registry"
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/make_session.sh ours session | grep -vx 'halt.' >"$work/ours"
bench/make_session.sh iso session | grep -vx 'halt.' >"$work/iso"

started=$(date +%s)
load_before=$(cut -d' ' -f1 /proc/loadavg)
peer_folder=()
[ -n "$skipped" ] || peer_folder=("$peers")
table=$(node bench/web/peers_bench.mjs "$runs" "$work/ours" "$work/iso" build-web/site "${peer_folder[@]}")
took=$(($(date +%s) - started))
cpu=$(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1)

heading="## The page against other Prolog systems in the browser"
{
  echo "$heading"
  echo
  echo "\`bench/web_peers.sh\` (RUNS=$runs), $(date -u '+%Y-%m-%d %H:%M') UTC, $cpu, $(nproc) cores,"
  echo "load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after; Chromium"
  echo "$(/usr/bin/chromium --version 2>/dev/null | grep -o '[0-9][0-9.]*' | head -1) headless; the run took ${took} s."
  echo "Each figure is the median of the rounds; in brackets, this page's"
  echo "figure as a ratio to that peer's, from the same run (below 1: this page"
  echo "is faster or smaller). Every page is served by one local server, gzipped,"
  echo "each tab in a browser context of its own (nothing cached); the peers'"
  echo "pages (\`bench/web/peers/\`) are the smallest their READMEs show, with"
  echo "\`bench/ref/family.pl\` as their program, and answer each query in full."
  echo
  echo "$table"
  if [ -n "$skipped" ]; then
    echo
    echo "The peers were skipped: $skipped."
  fi
  echo
} >"$work/section"
cat "$work/section"

# The section replaced where it stands (up to the next "## " heading), or
# added at the end.
awk -v heading="$heading" -v section="$work/section" '
  $0 == heading { while ((getline line < section) > 0) print line; skipping = 1; found = 1; next }
  skipping && /^## / { skipping = 0 }
  !skipping { print }
  END { if (!found) { print ""; while ((getline line < section) > 0) print line } }
' bench/RESULTS.md >"$work/results"
cp "$work/results" bench/RESULTS.md
