#!/usr/bin/env bash
# Checks the web page's package that scripts/package.sh made, as a user
# would get at it: a zip archive that unzip opens and finds sound, all of
# it under one folder named for the package, the single-file page with the
# guides its help links to, and the plain page in site/, whose module and
# worker answer the node tests (tests/web/).
# Usage: check_web_zip.sh DIST_DIR BUILD_DIR
# (BUILD_DIR: a build whose CMakeCache.txt gives the version.)
set -euo pipefail
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
. "$source_dir/tests/packages/run_programs.sh"
. "$source_dir/scripts/lib/deps.sh"
install_missing "${WEB_ZIP_CHECK_PACKAGES[@]}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
folder=veduv-programs-$version-web
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo "=== $folder.zip"
zip=$(only_match "web archive" "$dist/$folder.zip")
# unzip tells a zip from any other archive and checks each entry's CRC.
unzip -tq "$zip" >/dev/null || { echo "$zip is no sound zip archive" >&2; exit 1; }
outside=$(unzip -Z1 "$zip" | grep -v "^$folder/" || true)
[ -z "$outside" ] || { echo "$zip holds entries outside $folder/: $outside" >&2; exit 1; }
unzip -q "$zip" -d "$scratch"
root=$scratch/$folder
expect_files "$root" index.html site/index.html site/page.js site/console_view.js \
  site/session_workers.js site/typed_lines.js site/keeping.js site/saved_session.js \
  site/worker.js site/prolog_session.js site/prolog.js site/prolog.wasm site/style.css \
  prolog_runtime.html web.html site/prolog_runtime.html site/web.html web.png site/web.png
PROLOG_WEB_MODULE=$root/site timeout 900 node --test --test-timeout=300000 \
  "$source_dir/tests/web/module.test.mjs" "$source_dir/tests/web/worker.test.mjs" | tail -8
echo "$folder.zip: all checks passed"
