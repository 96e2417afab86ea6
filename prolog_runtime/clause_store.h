// The clause store: asserted facts, copied into the StoreHeap so that they
// outlive the query, and renamed back into the QueryHeap for each use.
//
// Invariants:
//  1. Slots of the ClauseTable are filled in order and never reused; the
//     count only grows, so 512 asserts fill it for the whole run.
//  2. A stored term is never bound or changed; its variables are store
//     variables (w1 = own CellRef), at most 256 distinct per fact.
//  3. Copying and renaming each have one variable map, emptied as each
//     outermost call starts; neither nests.
//  4. A refused assert leaves the StoreHeap top where it found it, so
//     refusals never use up the room that facts need.
//  5. A stored term takes a cell for every cell met on every path through
//     the asserted term when that many fit the room left; otherwise one
//     for each distinct cell of it (compounds reached along several paths
//     are then stored once). Renaming takes one QueryHeap cell per stored
//     cell. Both take time linear in the distinct cells of the term.
#pragma once

#include "arena.h"

namespace prolog {

// The StoreHeap copy of a QueryHeap term, or NO_CELL when it cannot be
// stored (too many variables, a compound of arity 0, a cyclic term, a cell
// of no kind).
CellRef copy_to_store(CellRef t);

// A fresh QueryHeap copy of a stored term with new variables.
CellRef rename_from_store(CellRef t);

// 1 when the fact was stored in the next slot.
int assert_fact(CellRef t);

// 1 when the first present fact that unifies with t was removed; the
// bindings of that unification stay in force.
int retract_fact(CellRef t);

}  // namespace prolog
