// Shared set-up of the micro-benchmarks: the runtime on the null console,
// emptied before each benchmark, and the terms the benchmarks work on.
#pragma once

#include "arena.h"

namespace bench {

// Sets the runtime up on first use and empties it, as at start.
void fresh_runtime();

// Copies `text` into the input line, as reading one query text does.
void place_text(const char* text);

// Reads the text in the input line as a query, with the per-query state
// emptied first as the interactive loop empties it.
prolog::CellRef read_placed();

// The first goal of the query `text`. REQUIRES: the text reads.
prolog::CellRef read_goal(const char* text);

// [1, 2, ..., n] and a list of n distinct fresh variables.
prolog::CellRef int_list(int n);
prolog::CellRef var_list(int n);

}  // namespace bench
