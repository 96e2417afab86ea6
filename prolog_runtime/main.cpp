// prolog_runtime: proves the built-in query `main`, which writes the banner
// and runs the interactive loop until `halt`, `quit` or the end of input.
#include "command_line.h"
#include "entry.h"

int main(int argc, char** argv) {
  os::answer_command_line(
      argc, argv,
      {"prolog_runtime",
       "Answers Prolog queries typed after its prompt, about a built-in "
       "family program.",
       "Used to standard Prolog? The user's guide's section \"Coming from "
       "standard Prolog\" tells what works otherwise here, and what to do "
       "instead."});
  prolog::run_program();
  return 0;
}
