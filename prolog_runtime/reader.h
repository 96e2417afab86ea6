// The query reader: turns the input line into a GoalChain in the QueryHeap,
// entering each named variable in the QueryVarTable.
//
// Invariants:
//  1. The read position only moves forward and never past the line's NUL.
//  2. Only a first goal that does not read fails the query; later failures
//     shorten the chain or an argument list instead.
//  3. A query that names an atom which cannot be interned (atom table or
//     pool full) fails to read as a whole, so two different names never
//     both become atom 0.
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// The GoalChain of the text in the input line, or NO_CELL for a syntax
// error. Reads from the line's start into an emptied QueryVarTable, and
// leaves the read position where reading stopped in the QueryState.
CellRef read_query();

}  // namespace prolog
