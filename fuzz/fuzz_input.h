// The input the fuzz entry is running: where its end lands, and how much
// work it may still do.
//
// Invariants:
//  1. A landing is armed only while one input runs; an exit at any other
//     time is a fault of the harness and aborts.
//  2. Only the runtime's two exit codes, 0 and 2, land; any other aborts.
//  3. Work that can grow without bound in a correct runtime (alternatives
//     tried, texts written) is charged to a budget; spending it ends the
//     input as if the user had interrupted it. Nothing else is charged, so
//     a loop anywhere else still shows as a hang.
#pragma once

#include <csetjmp>
#include <cstdint>

namespace fuzz_input {

// Arms `landing` and gives the input its full budget.
void start(std::jmp_buf* landing);
void finish();

// Jumps to the armed landing: the input ends here.
[[noreturn]] void land();

// Spends `units` of the budget, landing once it is gone.
void charge(std::uint32_t units);

}  // namespace fuzz_input
