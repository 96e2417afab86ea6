// The fuzz entry: one input is one session of the interactive runtime, its
// lines the query texts typed, each answered in-process exactly as the loop
// answers a line it read. Facts asserted by a line stay for the lines after
// it; every input starts from a runtime as fresh as a new process's, so a
// finding replays from its input alone.
#include <cstddef>
#include <cstdint>

#include "alternative_budget.h"
#include "arena.h"
#include "arena_map.h"
#include "console.h"
#include "runtime.h"
#include "exhausted.h"
#include "exit_landing.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "invariant_checks.h"
#include "query_lines.h"
#include "repl.h"
#include "solver.h"
#include "solver_stack.h"

namespace {

using namespace prolog;

// A capacity running out ends the input, as it ends the process.
void end_input(Capacity) { os::exit_landing::land(); }

void start_fresh() {
  fuzz::arena::clear_regions();
  reset_runtime();
  fuzz::checks::start_input();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  fuzz::stack::ensure_solver_stack(*argv);
  fuzz::platform::install();
  setup_runtime();
  set_exhausted_handler(end_input);
  fuzz::budget::charge_every_alternative();
  fuzz::arena::poison_gaps();
  return 0;
}

// halt, quit and a capacity running out end the input where they happen,
// as they would end the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start_fresh();
  fuzz::input::start();
  auto answer = [data, size] { fuzz::lines::answer(data, size); };
  os::exit_landing::run(answer);
  return 0;
}
