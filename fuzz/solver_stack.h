// The stack the fuzz entry runs the runtime on.
#pragma once

namespace fuzz::stack {

// The reader, the solver, the store copier and the writer recurse natively,
// as deep as the capacities let a term or a goal chain go; the program gives
// them a 256 MiB stack (main.cpp). libFuzzer runs each input on the main
// thread, whose stack is the user's limit, commonly 8 MiB: at the deepest
// inputs the sanitizer build needs nearly all of that, and a little more
// depth elsewhere would report a stack overflow the program cannot have.
// So when the limit is lower than the program's stack, this raises it and
// starts the fuzzer again in place, before any input runs; the main
// thread's stack then grows as far as the program's would.
// REQUIRES: `argv` is the fuzzer's own argument vector.
void ensure_solver_stack(char** argv);

}  // namespace fuzz::stack
