// prolog_runtime: proves the built-in query `main`, which writes the banner
// and runs the interactive loop until `halt`, `quit` or the end of input.
#include "entry.h"

int main() {
  prolog::run_program();
  return 0;
}
