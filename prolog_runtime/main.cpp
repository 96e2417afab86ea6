// prolog_runtime: proves the built-in query `main`, which writes the banner
// and runs the interactive loop until `halt`, `quit` or the end of input.
#include "runtime.h"
#include "platform.h"
#include "program.h"
#include "solver.h"

namespace {

// The search recurses natively, a few frames per goal on the branch; its
// depth is bounded by the 4096 choice frames and the 16384-cell QueryHeap
// (which bounds term nesting too). 256 MiB of stack holds that bound with a
// wide margin, also in sanitizer builds; only the pages touched are used.
constexpr std::size_t SOLVER_STACK_BYTES = 256u << 20;

void run_program() {
  using namespace prolog;
  reset_query_state();
  run_query(initial_query());
  os::exit_process(0);
}

}  // namespace

int main() {
  prolog::setup_runtime();
  os::run_on_stack(SOLVER_STACK_BYTES, run_program);
  return 0;
}
