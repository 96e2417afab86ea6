// Charges every alternative the solver closes to the input's budget: a
// correct search may try exponentially many (p(A), p(B), ... over two
// facts), which is the user's business in the real program but a hang to
// libFuzzer. An alternative costs a base for being tried and one unit per
// QueryHeap cell it took (the clause built or the fact renamed), which is
// the bulk of its work. The runtime's fuzz build calls this through its
// host's before_pop_frame hook (test_hooks.h).
#include "alternative_budget.h"

#include <cstdio>
#include <cstdlib>

#include "arena.h"
#include "fuzz_input.h"

namespace {

// An alternative that takes no cells costs about as much as writing 16
// pieces of text (each one unit) or taking 16 cells.
constexpr std::uint32_t ALTERNATIVE_UNITS = 16;

}  // namespace

namespace fuzz::budget {

void charge_alternative() {
  using prolog::runtime;
  const prolog::QueryState& query = runtime.query;
  if (query.choice_depth == 0) return;
  std::int32_t taken =
      query.heap_top - runtime.arena.choice_stack[query.choice_depth - 1].query_top;
  // Cells are only given back by popping, so an open frame never sees the
  // QueryHeap below where it found it.
  if (taken < 0) {
    std::fprintf(stderr, "the QueryHeap fell %d cells below an open frame\n", -taken);
    std::abort();
  }
  fuzz::input::charge(ALTERNATIVE_UNITS + static_cast<std::uint32_t>(taken));
}

}  // namespace fuzz::budget
