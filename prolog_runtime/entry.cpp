#include "entry.h"

#include "capacities.h"
#include "console.h"
#include "platform.h"
#include "program.h"
#include "runtime.h"
#include "solver.h"
#include "terminal.h"

namespace prolog {

namespace {

// A person typing at a terminal gets line editing and a history, and
// Ctrl-C stops the running query instead of the process. Piped or
// redirected input is read exactly as before.
void attach_terminal() {
  if (!os::is_terminal(os::get_std_handle(os::STD_INPUT_HANDLE))) return;
  os::catch_interrupts(&interrupt_requested);
  os::open_line_editor(MAX_LINE_LENGTH);
  read_from_terminal(os::read_terminal_line);
}

void prove_main() {
  reset_query_state();
  run_query(initial_query());
  os::exit_process(0);
}

}  // namespace

void run_program() {
  setup_runtime();
  attach_terminal();
  os::run_on_stack(SOLVER_STACK_BYTES, prove_main);
}

}  // namespace prolog
