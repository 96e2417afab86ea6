// Unification of two QueryHeap terms; the only place variables are bound.
//
// Invariants:
//  1. On success every binding made stays in force (and on the Trail); on
//     failure none of them remains.
//  2. When both terms lead to distinct unbound variables, the first is bound
//     to the second.
//  3. There is no occurs check, so terms may become cyclic. Two compounds
//     that can only be compared by going round a cycle again and again do
//     not unify: the comparison fails where it would come back to a pair it
//     is still comparing.
//  4. It takes time near-linear in the number of distinct compound cells of
//     the two terms, however they share subterms: each pair of compounds
//     is compared at most once per class of cells already shown equal.
#pragma once

#include "arena.h"

namespace prolog {

bool unify(CellRef a, CellRef b);

// True when unify would succeed; keeps no binding either way.
bool unifiable(CellRef a, CellRef b);

}  // namespace prolog
