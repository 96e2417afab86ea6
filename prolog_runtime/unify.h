// Unification of two QueryHeap terms; the only place variables are bound.
//
// Invariants:
//  1. On success every binding made stays in force (and on the Trail); on
//     failure none of them remains.
//  2. When both terms lead to distinct unbound variables, the first is bound
//     to the second.
//  3. There is no occurs check, so terms may become cyclic. A path through
//     an acyclic term visits each cell at most once, so one longer than the
//     QueryHeap has cells can only run round a cycle: unification fails
//     there instead of running forever.
//  4. Terms that share subterms cost one walk per distinct pair of
//     compounds, not one per path (term_memo.h), with the same results.
#pragma once

#include "arena.h"

namespace prolog {

int unify(CellRef a, CellRef b);

// 1 when unify would succeed; keeps no binding either way.
int unifiable(CellRef a, CellRef b);

}  // namespace prolog
