// Process control for the fuzzer: an exit ends the current input, not the
// fuzzer, by landing back in the fuzz entry. The runtime keeps nothing with
// a destructor on its stack, so skipping its frames loses nothing.
#include <cstdio>
#include <cstdlib>

#include "fuzz_input.h"
#include "platform.h"

namespace os {

void exit_process(std::uint32_t code) {
  if (code != 0 && code != 2) {
    std::fprintf(stderr, "exit_process(%u): no exit code of the runtime\n", code);
    std::abort();
  }
  fuzz_input::land();
}

// The fuzz entry already runs on a stack sized for the solver.
void run_on_stack(std::size_t, void (*body)()) { body(); }

}  // namespace os
