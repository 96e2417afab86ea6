#include "entry.h"

#include "capacities.h"
#include "console.h"
#include "notes.h"
#include "platform.h"
#include "program.h"
#include "runtime.h"
#include "solver.h"
#include "terminal.h"

namespace prolog {

namespace {

bool input_is_terminal() {
  return os::is_terminal(os::get_std_handle(os::STD_INPUT_HANDLE));
}

// The person at a terminal reads on the standard error what the answers
// cannot say: what was left unread, a goal with no clause or fact, and
// which capacity ran out (the Arena's at start-up too); and types with
// line editing and a history. Piped or redirected input gets no host
// hooks: each query text is one plain read, and nothing else is written.
constexpr Host TERMINAL_HOST = {
    .exhausted = note_exhausted,
    .terminal_reader = os::read_terminal_line,
    .note_writer = os::show_note,
};

// At a terminal Ctrl-C stops the running query instead of the process.
void attach_terminal() {
  os::catch_interrupts(&interrupt_requested);
  os::open_line_editor(MAX_LINE_LENGTH);
}

void prove_main() {
  reset_query_state();
  run_query(initial_query());
  end_run(0);
}

}  // namespace

void run_program() {
  const bool at_terminal = input_is_terminal();
  if (at_terminal) set_host(TERMINAL_HOST);
  setup_runtime();
  if (at_terminal) attach_terminal();
  os::run_on_stack(SOLVER_STACK_BYTES, prove_main);
}

}  // namespace prolog
