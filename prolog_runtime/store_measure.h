// Measuring a QueryHeap term before it is copied into the StoreHeap
// (term_copy.h): the cells its copy would take stored path by path (a cell
// reached along two paths copied twice) and stored shared (once per
// distinct cell), and whether it can be stored at all, before any cell is
// taken.
//
// Invariants:
//  1. Measuring meets each distinct cell once, keeping what it learnt of
//     each in the QUERY_JOINED cell table, so it takes time linear in the
//     term's distinct cells however many paths it has.
//  2. It takes no heap cell and binds nothing.
#pragma once

#include "arena.h"

namespace prolog {

// What measuring answers for a term that cannot be stored.
constexpr std::int32_t UNSTORABLE = -1;

// The StoreHeap cells a term's two copies take: path by path, and shared;
// both but for its variables, which each copy makes once.
struct TermSize {
  std::int32_t expanded;  // at most TOO_LARGE, or UNSTORABLE
  std::int32_t distinct;
  std::int32_t variables;
};

// The sizes of t's two copies; `expanded` is UNSTORABLE for a term that
// holds itself, a compound of arity 0, a cell of no kind or too many
// variables. REQUIRES: a walk of the QUERY_JOINED table has just begun.
TermSize measure_for_store(CellRef t);

}  // namespace prolog
