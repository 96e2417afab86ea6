// prolog_runtime: proves the built-in query `main`, which writes the banner
// and runs the interactive loop until `halt`, `quit` or the end of input.
#include "console.h"
#include "runtime.h"
#include "platform.h"
#include "program.h"
#include "solver.h"
#include "terminal.h"

namespace {

// A person typing at a terminal gets line editing and a history, and
// Ctrl-C stops the running query instead of the process. Piped or
// redirected input is read exactly as before.
void attach_terminal() {
  if (!os::is_terminal(os::get_std_handle(os::STD_INPUT_HANDLE))) return;
  os::catch_interrupts(&prolog::interrupt_requested);
  os::open_line_editor();
  prolog::read_from_terminal(os::read_terminal_line);
}

void run_program() {
  using namespace prolog;
  reset_query_state();
  run_query(initial_query());
  os::exit_process(0);
}

}  // namespace

int main() {
  prolog::setup_runtime();
  attach_terminal();
  os::run_on_stack(prolog::SOLVER_STACK_BYTES, run_program);
  return 0;
}
