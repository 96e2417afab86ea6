// The solver: depth-first proof of a GoalChain by plain recursion in
// continuation style. A branch that reaches the end of its chain prints its
// answer at once; failing is returning.
//
// Invariants:
//  1. Every alternative (each compiled clause and each asserted fact tried)
//     pushes one ChoiceFrame before it builds or binds anything and pops
//     that same frame when it ends, so each pop undoes exactly its own
//     bindings and gives back exactly its own cells.
//  2. When the query is unwinding, every running alternative pops its own
//     frame and tries no further alternative; nothing else is skipped.
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// Proves the chain, printing every solution, or "false." when none, or
// INTERRUPTED_LINE when a Ctrl-C (interrupt_requested) stopped it.
void run_query(CellRef chain);

// The line that ends a query a Ctrl-C stopped, on a line of its own.
constexpr const char* INTERRUPTED_LINE = "interrupted.\r\n";

void solve(CellRef chain);

// The n-th argument (from 0) of a compound, not dereferenced; NO_CELL when
// t is no compound or has fewer arguments.
CellRef get_arg(CellRef t, std::int32_t n);

// REQUIRES (all three): goal is a dereferenced callable term. The last two
// return whether a compiled predicate, or a live fact, has the goal's name
// and arity.
void call_predicate(CellRef goal, CellRef rest);
bool call_compiled(CellRef goal, CellRef rest);
bool call_dynamic(CellRef goal, CellRef rest);

}  // namespace prolog
