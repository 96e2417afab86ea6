#!/usr/bin/env bash
# Builds the web page into build-web/ and runs its tests:
#   build-web/index.html  the single-file page, which works opened from disk
#   build-web/site/       the plain page, for serving
# The runtime is compiled to WebAssembly with Debian's emscripten (3.1.6);
# the tests run its module under node (every transcript case, the limit
# sessions) and the page in headless Chromium (tests/web/).
#   bash scripts/web.sh [--no-tests]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${WEB_PACKAGES[@]}"

# emscripten 3.1.6's JavaScript optimizer needs acorn and the other Debian
# node modules it is packaged with, which a node other than Debian's (a
# newer one, say) does not look for on its own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-web -j "$(nproc)"
ls -l build-web/index.html build-web/site
[ "${1:-}" = --no-tests ] && exit 0

# Both test files, one node test runner: the module, then the page. Under
# node 18 and later, emscripten 3.1.6's glue fetch()es its .wasm by path,
# which fails, so tests/web/module.mjs hands it the bytes itself.
node --test tests/web/
