#!/usr/bin/env bash
# Builds prolog_runtime alone and starts it. It has a build folder of its
# own, configured without tests and benchmarks, so that neither their
# libraries nor their build stand between a fresh checkout and the prompt;
# scripts/test.sh builds everything in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
install_missing "${RUNTIME_PACKAGES[@]}"
cmake -S . -B build-runtime -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF \
  -DORVEXQT5_LIBRARY=recording >/dev/null
cmake --build build-runtime --target prolog_runtime
exec build-runtime/prolog_runtime/prolog_runtime
