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

// The search recurses natively, a few frames per goal on the branch; its
// depth is bounded by the 4096 choice frames and the 16384-cell QueryHeap
// (which bounds term nesting too). 256 MiB of stack holds that bound with a
// wide margin, also in sanitizer builds; only the pages touched are used.
constexpr std::size_t SOLVER_STACK_BYTES = 256u << 20;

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
