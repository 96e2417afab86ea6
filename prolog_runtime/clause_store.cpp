/*
 * Stores asserted facts as StoreHeap copies in numbered slots of the clause table. Retraction
 * tries each live slot in assertion order: it unifies a renamed copy with the pattern inside a
 * choice frame, keeps that copy on a match and undoes it otherwise.
 */
#include "clause_store.h"

#include "bindings.h"
#include "term_copy.h"
#include "unify.h"

namespace prolog {

bool assert_fact(CellRef t) {
  t = deref(t);
  const Cell& cell = query_cell(t);
  if (!is_callable(cell)) return false;
  TermKey key = key_of(cell);
  // A refused fact gives back every StoreHeap cell its copy took.
  const std::int32_t mark = runtime.run.store_top;
  StoredTerm copy = copy_to_store(t);
  if (copy.term == NO_CELL || runtime.run.clause_count == CLAUSE_SLOTS) {
    runtime.run.store_top = mark;
    return false;
  }
  const std::int32_t slot = runtime.run.clause_count++;
  runtime.arena.clause_table[slot] = DynamicClause{1, key.functor, key.arity, copy.term};
  runtime.arena.clause_shapes[slot] = copy.shape;
  return true;
}

CellRef rename_fact(std::int32_t slot) {
  PROLOG_REQUIRE(slot >= 0 && slot < runtime.run.clause_count);
  return rename_from_store(runtime.arena.clause_table[slot].term,
                           runtime.arena.clause_shapes[slot]);
}

namespace {

// Marks a slot retracted and moves first_live_slot past dead slots.
void retire_slot(std::int32_t slot) {
  runtime.arena.clause_table[slot].live = 0;
  while (runtime.run.first_live_slot < runtime.run.clause_count &&
         !runtime.arena.clause_table[runtime.run.first_live_slot].live) {
    ++runtime.run.first_live_slot;
  }
}

}  // namespace

bool retract_fact(CellRef t) {
  for (std::int32_t slot = runtime.run.first_live_slot; slot < runtime.run.clause_count; ++slot) {
    DynamicClause& clause = runtime.arena.clause_table[slot];
    if (!clause.live) continue;
    push_frame();
    CellRef copy = rename_fact(slot);
    if (unify(t, copy)) {
      retire_slot(slot);
      // The frame is dropped, not popped, so the bindings from the match stay for the goals after
      // retract.
      drop_frame();
      return true;
    }
    // A mismatch pops the frame, undoing any partial bindings and giving back the renamed copy's
    // QueryHeap cells before the next slot.
    pop_frame();
  }
  return false;
}

}  // namespace prolog
