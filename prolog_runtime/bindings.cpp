/*
 * Records each binding on the Trail so that undo_to can reset it, and keeps choice frames that
 * save the QueryHeap and Trail tops. pop_frame restores both tops, while drop_frame discards the
 * frame and keeps its bindings.
 */
#include "bindings.h"

#include "exhausted.h"
#include "test_hooks.h"

namespace prolog {

void trail_push(CellRef var) {
  if (runtime.query.trail_top >= TRAIL_ENTRIES) {
    capacity_exhausted(Capacity::TRAIL);
  }
  runtime.arena.trail[runtime.query.trail_top++] = var;
}

void undo_to(std::int32_t mark) {
  while (runtime.query.trail_top > mark) {
    CellRef var = runtime.arena.trail[--runtime.query.trail_top];
    // Writing the variable's own CellRef back into w1 is what makes it read as unbound.
    runtime.arena.query_heap[var].w1 = var;
  }
}

void push_frame() {
  if (runtime.query.choice_depth >= CHOICE_FRAMES) {
    capacity_exhausted(Capacity::CHOICE_STACK);
  }
  ChoiceFrame& frame = runtime.arena.choice_stack[runtime.query.choice_depth++];
  frame.query_top = runtime.query.heap_top;
  frame.trail_top = runtime.query.trail_top;
}

void pop_frame() {
  PROLOG_TEST_HOOK(before_pop_frame);
  if (runtime.query.choice_depth == 0) return;
  const ChoiceFrame& frame = runtime.arena.choice_stack[--runtime.query.choice_depth];
  undo_to(frame.trail_top);
  runtime.query.heap_top = frame.query_top;
}

void drop_frame() {
  if (runtime.query.choice_depth == 0) return;
  --runtime.query.choice_depth;
}

}  // namespace prolog
