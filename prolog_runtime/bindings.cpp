#include "bindings.h"

#include "console.h"

namespace prolog {

std::int32_t trail_top = 0;
std::int32_t choice_depth = 0;

void trail_push(CellRef var) {
  if (trail_top >= TRAIL_ENTRIES) fatal_exit();
  arena.trail[trail_top++] = var;
}

void undo_to(std::int32_t mark) {
  while (trail_top > mark) {
    CellRef var = arena.trail[--trail_top];
    arena.query_heap[var].w1 = var;
  }
}

void push_frame() {
  if (choice_depth >= CHOICE_FRAMES) fatal_exit();
  ChoiceFrame& frame = arena.choice_stack[choice_depth++];
  frame.query_top = query_top;
  frame.trail_top = trail_top;
}

void pop_frame() {
  if (choice_depth == 0) return;
  const ChoiceFrame& frame = arena.choice_stack[--choice_depth];
  undo_to(frame.trail_top);
  query_top = frame.query_top;
}

void drop_frame() {
  if (choice_depth == 0) return;
  --choice_depth;
}

}  // namespace prolog
