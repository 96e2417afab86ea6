#!/usr/bin/env bash
# Builds the programs and starts the interactive Prolog runtime.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${BUILD_PACKAGES[@]}"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target prolog_runtime
exec build/prolog_runtime/prolog_runtime
