// prolog_runtime on a platform whose memory requests all fail, for the
// tests of a run whose Arena cannot be had.
#include "entry.h"
#include "no_memory.h"

int main() {
  os::no_memory::install();
  prolog::run_program();
  return 0;
}
