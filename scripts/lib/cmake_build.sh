# Configuring and building with CMake and Ninja, for the scripts that build
# before they test, package, fuzz or measure. Sourced from the top of the
# checkout.

# cmake_build DIR [CMAKE_OPTION...] [-- TARGET...]: configures DIR with the
# options given (a DIR configured before keeps the options it has), then
# builds the TARGETs named, or everything, on every core. Of the configure
# step's lines only the one naming the orvexqt5 library chosen is shown.
cmake_build() {
  local dir=$1 options=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  cmake -S . -B "$dir" -G Ninja "${options[@]}" | { grep '^-- orvexqt5' || true; }
  if [ $# -gt 0 ]; then
    cmake --build "$dir" -j "$(nproc)" --target "$@"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}
