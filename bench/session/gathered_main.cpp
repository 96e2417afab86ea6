// prolog_runtime with its output gathered into one write per read
// (gathered_console.h): the same program entry on the replaced console.
#include "entry.h"
#include "gathered_console.h"

int main() {
  bench::gathered_console::install();
  prolog::run_program();
  return 0;
}
