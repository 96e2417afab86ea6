// The one way out when a fixed capacity runs out. The component that finds
// its region full names the capacity and never continues; what happens then
// is the host's business (Host::exhausted, runtime.h): without a handler
// the run ends with FATAL_EXIT_CODE and writes nothing; tests and the
// fuzzer install their own to see which capacity ran out and to carry on,
// leaving the runtime's frames the one way a harness catches an exit
// (exit_landing.h).
//
// Invariants:
//  1. capacity_exhausted never returns: a handler that returns is followed
//     by the end of the run (end_run).
//  2. Only the capacities below end a query this way; every other limit
//     (atoms, query variables, clause slots, variables of a fact) makes
//     the operation fail instead.
#pragma once

#include <cstdint>

namespace prolog {

// X(id, name): every capacity whose exhaustion ends the process.
#define PROLOG_EXHAUSTIBLE_CAPACITIES(X) \
  X(QUERY_HEAP, "QueryHeap")             \
  X(STORE_HEAP, "StoreHeap")             \
  X(TRAIL, "Trail")                      \
  X(CHOICE_STACK, "ChoiceStack")         \
  X(ARENA_BLOCK, "Arena block")

enum class Capacity : std::uint8_t {
#define PROLOG_CAPACITY_ID(id, name) id,
  PROLOG_EXHAUSTIBLE_CAPACITIES(PROLOG_CAPACITY_ID)
#undef PROLOG_CAPACITY_ID
};

const char* capacity_name(Capacity which);

[[noreturn]] void capacity_exhausted(Capacity which);

}  // namespace prolog
