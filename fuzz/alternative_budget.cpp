// Charges every alternative the solver closes to the input's budget: a
// correct search may try exponentially many (p(A), p(B), ... over two
// facts), which is the user's business in the real program but a hang to
// libFuzzer. An alternative costs a base for being tried and one unit per
// QueryHeap cell it took (the clause built or the fact renamed), which is
// the bulk of its work. The runtime stays as it is: the linker routes its
// calls of pop_frame here (--wrap), and this calls the real one.
#include <cstdio>
#include <cstdlib>

#include "arena.h"
#include "bindings.h"
#include "fuzz_input.h"

namespace {

// An alternative that takes no cells costs about as much as writing 16
// pieces of text (each one unit) or taking 16 cells.
constexpr std::uint32_t ALTERNATIVE_UNITS = 16;

}  // namespace

extern "C" void __real__ZN6prolog9pop_frameEv();

extern "C" void __wrap__ZN6prolog9pop_frameEv() {
  using namespace prolog;
  if (runtime.query.choice_depth > 0) {
    std::int32_t taken = runtime.query.heap_top - runtime.arena.choice_stack[runtime.query.choice_depth - 1].query_top;
    // Cells are only given back by popping, so an open frame never sees the
    // QueryHeap below where it found it.
    if (taken < 0) {
      std::fprintf(stderr, "the QueryHeap fell %d cells below an open frame\n", -taken);
      std::abort();
    }
    fuzz_input::charge(ALTERNATIVE_UNITS + static_cast<std::uint32_t>(taken));
  }
  __real__ZN6prolog9pop_frameEv();
}
