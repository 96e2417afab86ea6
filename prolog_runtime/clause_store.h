// The clause store: the ClauseTable of asserted facts, each copied into
// the StoreHeap so that it outlives the query (term_copy.h).
//
// Invariants:
//  1. Slots of the ClauseTable are filled in order and never reused; the
//     count only grows, so 512 asserts fill it for the whole run.
//  2. A refused assert leaves the StoreHeap top where it found it, so
//     refusals never use up the room that facts need.
//  3. Each filled slot's entry in the clause shapes says how its term was
//     stored, and its renamings follow it.
#pragma once

#include "arena.h"

namespace prolog {

// True when the fact was stored in the next slot.
bool assert_fact(CellRef t);

// True when the first present fact that unifies with t was removed; the
// bindings of that unification stay in force.
bool retract_fact(CellRef t);

// A fresh QueryHeap copy, with new variables, of the fact in `slot`,
// taking as many QueryHeap cells as the fact took StoreHeap cells.
// REQUIRES: slot < the count of filled slots.
CellRef rename_fact(std::int32_t slot);

}  // namespace prolog
