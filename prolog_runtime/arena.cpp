#include "arena.h"

#include "exhausted.h"

namespace prolog {

namespace {

// Takes the next cell of a heap and writes all four of its words.
inline CellRef take_cell(Cell* heap, std::int32_t& top, std::int32_t capacity,
                         Capacity which, const Cell& content) {
  if (top >= capacity) capacity_exhausted(which);
  CellRef ref = top++;
  heap[ref] = content;
  return ref;
}

}  // namespace

CellRef make_query(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
  return take_cell(runtime.arena.query_heap, runtime.query.heap_top, QUERY_HEAP_CELLS, Capacity::QUERY_HEAP,
                   Cell{tag, w1, w2, w3});
}

CellRef make_store(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
  return take_cell(runtime.arena.store_heap, runtime.run.store_top, STORE_HEAP_CELLS, Capacity::STORE_HEAP,
                   Cell{tag, w1, w2, w3});
}

void bind_arena(unsigned char* block) {
#define PROLOG_BIND_REGION(view, Record, offset, count) \
  runtime.arena.view = reinterpret_cast<Record*>(block + (offset));
  PROLOG_ARENA_MAP(PROLOG_BIND_REGION)
#undef PROLOG_BIND_REGION
}

CellRef make_atom(AtomId id) { return make_query(TAG_ATOM, id, NO_CELL, NO_CELL); }
CellRef make_int(std::int32_t value) {
  return make_query(TAG_INT, value, NO_CELL, NO_CELL);
}
CellRef make_str(AtomId id) { return make_query(TAG_STR, id, NO_CELL, NO_CELL); }
CellRef make_nil() { return make_query(TAG_NIL, 0, NO_CELL, NO_CELL); }
CellRef make_cons(CellRef head, CellRef tail) {
  return make_query(TAG_CONS, 0, head, tail);
}
CellRef make_arg(CellRef argument, CellRef next) {
  return make_query(TAG_ARG, 0, argument, next);
}
CellRef make_struct(AtomId functor, std::int32_t arity, CellRef first_link) {
  return make_query(TAG_STRUCT, functor, arity, first_link);
}

// An unbound variable: a fresh cell whose binding is itself.
CellRef make_var() {
  return make_query(TAG_VAR, runtime.query.heap_top, NO_CELL, NO_CELL);
}

CellRef make_store_arg(CellRef argument, CellRef next) {
  return make_store(TAG_ARG, 0, argument, next);
}

}  // namespace prolog
