#include "invariant_checks.h"

#include <cstdio>
#include <cstdlib>

#include "arena.h"
#include "bindings.h"
#include "clause_store.h"

namespace fuzz::checks {

namespace {

using namespace prolog;

[[noreturn]] void broken(const char* what, const char* line) {
  std::fprintf(stderr, "%s, after the line: %s\n", what, line);
  std::abort();
}

bool inside(CellRef ref, std::int32_t top) { return ref >= 0 && ref < top; }
bool link_or_end(CellRef ref, std::int32_t top) {
  return ref == NO_CELL || inside(ref, top);
}

// Every reference a cell of the kind `tag` holds.
bool references_inside(const Cell& cell, std::int32_t top) {
  switch (cell.tag) {
    case TAG_VAR:
      return inside(cell.w1, top);
    case TAG_CONS:
      return inside(cell.w2, top) && inside(cell.w3, top);
    case TAG_STRUCT:
      return link_or_end(cell.w3, top);
    case TAG_ARG:
      return inside(cell.w2, top) && link_or_end(cell.w3, top);
    default:
      return true;
  }
}

// Cells above a heap's top have been given back (or never taken): nothing
// below the top may refer to them.
void check_heap(const Cell* heap, std::int32_t top, const char* what,
                const char* line) {
  for (std::int32_t ref = 0; ref < top; ++ref) {
    if (!references_inside(heap[ref], top)) broken(what, line);
  }
}

// Each Trail entry is a variable still bound, below the QueryHeap's top;
// undoing one above it would unbind a cell that now holds something else.
void check_trail(const char* line) {
  for (std::int32_t k = 0; k < runtime.query.trail_top; ++k) {
    CellRef var = runtime.arena.trail[k];
    if (!inside(var, runtime.query.heap_top) || runtime.arena.query_heap[var].tag != TAG_VAR ||
        runtime.arena.query_heap[var].w1 == var) {
      broken("a Trail entry is no bound QueryHeap variable", line);
    }
  }
}

void check_clause_table(const char* line) {
  for (std::int32_t slot = 0; slot < runtime.run.clause_count; ++slot) {
    if (!inside(runtime.arena.clause_table[slot].term, runtime.run.store_top)) {
      broken("a stored fact lies outside the StoreHeap", line);
    }
  }
}

// Slots below this one were checked by check_new_facts in this input.
std::int32_t checked_slots = 0;

// Every use of a fact takes as many QueryHeap cells as its assert took
// StoreHeap cells: each fact is renamed once, after the line that stored
// it, where the QueryHeap has room for it, and the cells are given back. A
// copy makes its root last and a refused one gives its cells back, so a
// fact's cells run from the cell after the fact before it to its root.
void check_new_facts(const char* line) {
  for (; checked_slots < runtime.run.clause_count; ++checked_slots) {
    const DynamicClause* table = runtime.arena.clause_table;
    const CellRef before = checked_slots == 0 ? NO_CELL : table[checked_slots - 1].term;
    const std::int32_t cells = table[checked_slots].term - before;
    const std::int32_t mark = runtime.query.heap_top;
    if (cells > QUERY_HEAP_CELLS - mark) continue;
    rename_fact(checked_slots);
    const std::int32_t taken = runtime.query.heap_top - mark;
    runtime.query.heap_top = mark;
    if (taken != cells) {
      std::fprintf(stderr, "slot %d: %d stored cells, renamed into %d\n", checked_slots,
                   cells, taken);
      broken("a fact renames into other than its stored cells", line);
    }
  }
}

}  // namespace

void start_input() { checked_slots = 0; }

void check_running(const char* line) {
  check_trail(line);
  check_heap(runtime.arena.query_heap, runtime.query.heap_top,
             "a QueryHeap cell refers above the QueryHeap's top", line);
  check_heap(runtime.arena.store_heap, runtime.run.store_top,
             "a StoreHeap cell refers above the StoreHeap's top", line);
}

void check_after_line(const char* line) {
  // Every alternative pops the frame it pushed.
  if (runtime.query.choice_depth != 0) broken("choice frames were left open", line);
  check_running(line);
  check_clause_table(line);
  check_new_facts(line);
}

}  // namespace fuzz::checks
