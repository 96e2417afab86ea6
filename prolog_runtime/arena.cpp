/*
 * Points the runtime's arena views into one block, and builds query cells of each tag through
 * make_query with tag, value and two links.
 */
#include "arena.h"


namespace prolog {

// Each PROLOG_ARENA_MAP entry sets its view to the block plus its offset, so the block must span
// every region.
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
// The arity goes in the field that a cons cell uses for its head.
CellRef make_struct(AtomId functor, std::int32_t arity, CellRef first_link) {
  return make_query(TAG_STRUCT, functor, arity, first_link);
}

// An unbound variable: a fresh cell whose binding is itself.
CellRef make_var() {
  return make_query(TAG_VAR, runtime.query.heap_top, NO_CELL, NO_CELL);
}

}  // namespace prolog
