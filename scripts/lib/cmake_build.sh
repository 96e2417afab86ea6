# Configuring and building with the presets of CMakePresets.json, the one
# place where each build's settings are written, for the scripts that build
# before they test, package, fuzz or measure. Sourced from the top of the
# checkout.

# cmake_build PRESET [-B DIR] [CMAKE_OPTION...] [-- TARGET...]: configures
# with the configure preset PRESET and the options given, then builds the
# TARGETs named, or else what the build preset PRESET builds. With -B DIR
# the build goes into DIR instead of the preset's own folder. Of the
# configure step's lines only those naming the orvexqt5 library chosen
# are shown.
cmake_build() {
  local preset=$1 dir="" options=() build
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    [ "$1" != -B ] || dir=$2
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  cmake --preset "$preset" "${options[@]}" | { grep '^-- orvexqt5' || true; }
  if [ -n "$dir" ]; then build=("$dir"); else build=(--preset "$preset"); fi
  if [ $# -gt 0 ]; then
    cmake --build "${build[@]}" --target "$@"
  else
    cmake --build "${build[@]}"
  fi
}
