#!/usr/bin/env bash
# Copies the pictures the tests took into the user guides' folder, docs/:
# the tests write them into the build folders only, and the guides change
# only when someone runs this and commits the result.
#   build-web/artifacts/web.png, web-phone.png  the web page (tests/web/page.test.mjs)
#   build/artifacts/gui_db_app.png              gui_db_app on the Qt library
#                                               (gui_db_app/tests/screenshot.sh)
#   build-win64/artifacts/gui_db_app.png        gui_db_app on the Win32 library,
#                                               under wine (scripts/windows.sh)
# A picture no test has taken yet is left as it is, and said so.
set -euo pipefail
USAGE="usage: guide_pictures.sh [--help]"
HELP="Copies the pictures the tests took into build folders (build-web/artifacts/,
build/artifacts/, build-win64/artifacts/) into docs/, for the guides."
. "$(dirname "$0")/lib/usage.sh"
take_no_arguments "$@"
cd "$(dirname "$0")/.."

# Each picture: where the tests leave it, and its name in docs/.
while read -r taken guide; do
  if [ -f "$taken" ]; then
    cp "$taken" "docs/$guide"
    echo "docs/$guide: from $taken"
  else
    echo "docs/$guide: left as it is, no test has taken $taken yet"
  fi
done <<'PICTURES'
build-web/artifacts/web.png web.png
build-web/artifacts/web-phone.png web-phone.png
build/artifacts/gui_db_app.png gui_db_app_qt.png
build-win64/artifacts/gui_db_app.png gui_db_app_win32.png
PICTURES
