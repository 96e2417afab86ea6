// Copying terms between the heaps: a fact into the StoreHeap, where it
// outlives the query, and back into the QueryHeap with fresh variables for
// each use (a renaming).
//
// Invariants:
//  1. A stored term is never bound or changed; its variables are store
//     variables (w1 = own CellRef), at most 256 distinct per fact.
//  2. Copying and renaming each pair every variable they meet with its
//     copy in a cell table (cell_tables.h): a variable is found in the
//     same time however many the term holds. Neither nests.
//  3. A stored term takes one cell for each distinct cell of the asserted
//     term (SHARED: a compound or constant reached along several paths is
//     stored once) when that is fewer than a cell for every cell met on
//     every path (PATH_BY_PATH); so a term reached along one path
//     everywhere, a tree, is stored path by path, cell for cell as it
//     reads. Renaming in the same shape takes one QueryHeap cell per
//     stored cell. Both take time linear in the distinct cells of the
//     term.
#pragma once

#include "arena.h"

namespace prolog {

// A term in the StoreHeap, and how it was stored.
struct StoredTerm {
  CellRef term;
  StoredShape shape;
};

// The StoreHeap copy of a QueryHeap term; its term is NO_CELL when it
// cannot be stored (too many variables, a compound of arity 0, a cyclic
// term, a cell of no kind), and a refused term takes no StoreHeap cell.
StoredTerm copy_to_store(CellRef t);

// A fresh QueryHeap copy with new variables of the stored term t, which
// was stored in `shape`.
CellRef rename_from_store(CellRef t, StoredShape shape);

}  // namespace prolog
