// The Arena: binding the region views to the one block, the cell
// allocators of the two heaps and the term constructors.
//
// Invariants:
//  1. A CellRef held in a QueryHeap cell points into the QueryHeap, one held
//     in a StoreHeap cell into the StoreHeap; a term never spans both.
//  2. Cells are handed out in increasing order from 0 and given back only by
//     lowering a heap's top (the QueryHeap's on backtracking and per query).
//  3. A constructor writes every word of the cell it takes: the ones its
//     kind uses, and 0 or -1 in the others, as a fresh cell reads.
//  4. A variable is unbound exactly when its w1 is its own CellRef.
#pragma once

#include <cstdint>

#include "exhausted.h"
#include "runtime.h"

namespace prolog {

// Points the region views at `block`, which holds ARENA_SIZE bytes.
void bind_arena(unsigned char* block);

inline Cell& query_cell(CellRef ref) { return runtime.arena.query_heap[ref]; }
inline Cell& store_cell(CellRef ref) { return runtime.arena.store_heap[ref]; }

// Takes the next cell of a heap and writes all four of its words.
inline CellRef take_cell(Cell* heap, std::int32_t& top, std::int32_t capacity,
                         Capacity which, const Cell& content) {
  if (top >= capacity) capacity_exhausted(which);
  CellRef ref = top++;
  heap[ref] = content;
  return ref;
}

// A cell of the given kind and words, in the QueryHeap or the StoreHeap.
inline CellRef make_query(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
  return take_cell(runtime.arena.query_heap, runtime.query.heap_top, QUERY_HEAP_CELLS,
                   Capacity::QUERY_HEAP, Cell{tag, w1, w2, w3});
}
inline CellRef make_store(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
  return take_cell(runtime.arena.store_heap, runtime.run.store_top, STORE_HEAP_CELLS,
                   Capacity::STORE_HEAP, Cell{tag, w1, w2, w3});
}

CellRef make_atom(AtomId id);
CellRef make_int(std::int32_t value);
CellRef make_str(AtomId id);
CellRef make_nil();
CellRef make_cons(CellRef head, CellRef tail);
CellRef make_arg(CellRef argument, CellRef next);
CellRef make_struct(AtomId functor, std::int32_t arity, CellRef first_link);
CellRef make_var();

}  // namespace prolog
