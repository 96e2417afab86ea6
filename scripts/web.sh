#!/usr/bin/env bash
# Builds the web page into build-web/ and runs its tests:
#   build-web/index.html  the single-file page, which works opened from disk
#   build-web/site/       the plain page, for serving
# The runtime is compiled to WebAssembly with Debian's emscripten (3.1.6),
# with the preset web; the tests run its module under node (every
# transcript case, the limit sessions) and the page in headless Chromium
# (tests/web/, through puppeteer-core), with axe-core checking its
# accessibility.
#   bash scripts/web.sh [--no-tests]
set -euo pipefail
USAGE="usage: web.sh [--help] [--no-tests]"
HELP="Installs what is missing, builds the web page into build-web/ and runs its tests
under node and in headless Chromium; --no-tests builds it only."
. "$(dirname "$0")/lib/usage.sh"
run_tests=yes
case ${1:-} in
  "") ;;
  --no-tests) run_tests=no ;;
  -h | --help) show_usage_and_exit ;;
  *) refuse_argument "$1" ;;
esac
[ $# -le 1 ] || refuse_argument "$2"
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
. scripts/lib/cmake_build.sh
install_missing "${WEB_PACKAGES[@]}"

# The preset `web` (CMakePresets.json). With the tests, the build also
# writes the transcript cases for the module's tests, as tests/transcripts'
# reader reads them, to build-web/transcripts.json.
if [ "$run_tests" = yes ]; then
  cmake_build web -- all transcript_cases_json
else
  cmake_build web
fi
ls -l build-web/index.html build-web/site
[ "$run_tests" = yes ] || exit 0

# What the browser tests use, pinned in tests/web/package.json: puppeteer-core,
# which drives Debian's Chromium, and the accessibility engine axe-core.
# npm installs them from its registry where that can be had; otherwise the
# tests say that they skipped what needs them, and why.
if [ ! -f tests/web/node_modules/axe-core/axe.min.js ] ||
  [ ! -f tests/web/node_modules/puppeteer-core/package.json ]; then
  if ! command -v npm >/dev/null; then
    echo "npm is not installed: without puppeteer-core and axe-core the browser tests are skipped" >&2
  elif ! (cd tests/web && timeout 600 npm ci --no-audit --no-fund >/dev/null); then
    echo "npm could not install puppeteer-core and axe-core: the browser tests are skipped" >&2
  fi
fi

# Every test file, one node test runner: the module, the worker, the page.
# Under node 18 and later, emscripten 3.1.6's glue fetch()es its .wasm by
# path, which fails, so tests/web/module.mjs hands it the bytes itself.
# Each test has a time limit of its own, but one that hangs inside the
# module cannot be timed out from its thread: the whole run has a limit too.
timeout --kill-after=30 1800 node --test --test-timeout=600000 tests/web/
