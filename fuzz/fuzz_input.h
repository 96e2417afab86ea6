// The input the fuzz entry is running: how much work it may still do. It
// ends where the runtime's exits land (exit_landing.h), which the entry
// marks around each input.
//
// Invariants:
//  1. A landing is marked only while one input runs; an exit at any other
//     time is a fault of the harness and aborts.
//  2. Only the runtime's two exit codes, 0 and 2, land; any other aborts.
//  3. Work that can grow without bound in a correct runtime (alternatives
//     tried, texts written) is charged to a budget. Spending it ends the
//     input; at a terminal it first stops the running query as Ctrl-C
//     does, and the rest of the input gets a small budget of its own.
//     Nothing else is charged, so a loop anywhere else still shows as a
//     hang.
#pragma once

#include <cstdint>

namespace fuzz::input {

// Gives a new input its full budget; `at_terminal`: its spending stops
// the running query first (invariant 3).
void start(bool at_terminal = false);

// Spends `units` of the budget, landing once it is gone.
void charge(std::uint32_t units);

}  // namespace fuzz::input
