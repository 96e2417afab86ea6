// Bindings, the Trail and choice frames: the whole backtracking mechanism.
//
// Invariants:
//  1. Only QueryHeap variables are bound, and every binding is recorded on
//     the Trail before it is written, so undo_to can reverse it.
//  2. A ChoiceFrame saves the QueryHeap top and the Trail top; popping it
//     undoes every binding made since its push and gives back every cell
//     taken since.
//  3. Exhausting the Trail or the ChoiceStack is capacity_exhausted, before
//     anything is written.
#pragma once

#include "arena.h"
#include "checks.h"

namespace prolog {

// The end of t's binding chain: a non-variable or an unbound variable.
inline CellRef deref(CellRef t) {
  const Cell* heap = runtime.arena.query_heap;
  while (heap[t].tag == TAG_VAR && binding_of(heap[t]) != t) t = binding_of(heap[t]);
  return t;
}

void trail_push(CellRef var);

// REQUIRES: var is a dereferenced, unbound QueryHeap variable.
inline void bind(CellRef var, CellRef value) {
  PROLOG_REQUIRE(var >= 0 && var < runtime.query.heap_top);
  PROLOG_REQUIRE(binding_of(query_cell(var)) == var);
  trail_push(var);
  runtime.arena.query_heap[var].w1 = value;
}

// Unbinds, newest first, every variable bound since the Trail top was mark.
void undo_to(std::int32_t mark);

void push_frame();
// Both do nothing on an empty ChoiceStack.
void pop_frame();
void drop_frame();

}  // namespace prolog
