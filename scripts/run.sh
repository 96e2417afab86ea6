#!/usr/bin/env bash
# Builds prolog_runtime alone and starts it. It has a build folder of its
# own, build-runtime/ (the preset `runtime`), configured without tests,
# benchmarks or Qt, so that none of their libraries nor their build stand
# between a fresh checkout and the prompt; scripts/test.sh builds
# everything in build/.
set -euo pipefail
USAGE="usage: run.sh [--help]"
HELP="Installs what is missing, builds prolog_runtime alone in build-runtime/ and starts it."
. "$(dirname "$0")/lib/usage.sh"
take_no_arguments "$@"
cd "$(dirname "$0")/.."
. scripts/lib/deps.sh
install_missing "${RUNTIME_PACKAGES[@]}"
cmake --preset runtime >/dev/null
cmake --build --preset runtime
exec build-runtime/prolog_runtime/prolog_runtime
