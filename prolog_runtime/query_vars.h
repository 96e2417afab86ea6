// The QueryVarTable: the named variables of the current query, in order of
// first appearance, each with its name in the query variable name pool.
//
// Invariants:
//  1. At most 64 entries; the count and the pool are emptied per query.
//  2. One name has one entry, so every occurrence of a name in a query is
//     the same variable ("_" included).
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// Empties the table and its name pool.
void clear_query_vars();

// The variable named by the text, entered on first use; NO_CELL for a 65th
// distinct name.
CellRef query_var(const char* text, std::uint32_t length);

inline const char* query_var_name(std::int32_t k) {
  return runtime.arena.query_var_pool + runtime.arena.query_var_names[k];
}

}  // namespace prolog
