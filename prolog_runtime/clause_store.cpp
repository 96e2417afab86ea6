#include "clause_store.h"

#include "bindings.h"
#include "unify.h"

namespace prolog {

namespace {

// Looks `key` up among the first `count` keys; NO_CELL when absent.
CellRef find_pair(const CellRef* keys, const CellRef* values,
                  std::int32_t count, CellRef key) {
  for (std::int32_t n = 0; n < count; ++n) {
    if (keys[n] == key) return values[n];
  }
  return NO_CELL;
}

CellRef copy_within(CellRef t, std::int32_t depth);

// Copies n argument links, the rest of the chain first, into store links.
// Returns false on failure; `first` receives the new chain.
bool copy_args_within(CellRef link, std::int32_t n, std::int32_t depth,
                      CellRef* first) {
  if (n == 0) {
    *first = NO_CELL;
    return true;
  }
  const Cell& cell = query_cell(link);
  CellRef argument = argument_of(cell);
  CellRef rest;
  if (!copy_args_within(next_link_of(cell), n - 1, depth, &rest)) return false;
  CellRef copy = copy_within(argument, depth);
  if (copy == NO_CELL) return false;
  *first = make_store_arg(copy, rest);
  return true;
}

CellRef copy_variable(CellRef var) {
  CellRef found = find_pair(runtime.arena.assert_keys, runtime.arena.assert_values,
                            runtime.query.copy_var_count, var);
  if (found != NO_CELL) return found;
  if (runtime.query.copy_var_count == STORE_VARS) return NO_CELL;
  CellRef copy = make_store(TAG_VAR, runtime.run.store_top, NO_CELL, NO_CELL);
  runtime.arena.assert_keys[runtime.query.copy_var_count] = var;
  runtime.arena.assert_values[runtime.query.copy_var_count] = copy;
  ++runtime.query.copy_var_count;
  return copy;
}

// `depth` bounds the nesting: an acyclic term is never nested deeper than
// the QueryHeap has cells, so running out means the term is cyclic.
CellRef copy_within(CellRef t, std::int32_t depth) {
  if (--depth < 0) return NO_CELL;
  t = deref(t);
  const Cell cell = query_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      return copy_variable(t);
    case TAG_ATOM:
    case TAG_INT:
    case TAG_STR:
    case TAG_NIL:
      return make_store(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
    case TAG_CONS: {
      CellRef head = copy_within(head_of(cell), depth);
      if (head == NO_CELL) return NO_CELL;
      CellRef tail = copy_within(tail_of(cell), depth);
      if (tail == NO_CELL) return NO_CELL;
      return make_store(TAG_CONS, 0, head, tail);
    }
    case TAG_STRUCT: {
      std::int32_t arity = arity_of(cell);
      if (arity == 0) return NO_CELL;
      CellRef chain;
      if (!copy_args_within(first_link_of(cell), arity, depth, &chain)) {
        return NO_CELL;
      }
      return make_store(TAG_STRUCT, functor_of(cell), arity, chain);
    }
    default:
      return NO_CELL;
  }
}

CellRef rename_within(CellRef t);

CellRef rename_args(CellRef link, std::int32_t n) {
  if (n == 0) return NO_CELL;
  const Cell& cell = store_cell(link);
  CellRef argument = argument_of(cell);
  CellRef rest = rename_args(next_link_of(cell), n - 1);
  return make_arg(rename_within(argument), rest);
}

CellRef rename_variable(CellRef var) {
  CellRef found = find_pair(runtime.arena.rename_keys, runtime.arena.rename_values,
                            runtime.query.rename_var_count, var);
  if (found != NO_CELL) return found;
  CellRef fresh = make_var();
  runtime.arena.rename_keys[runtime.query.rename_var_count] = var;
  runtime.arena.rename_values[runtime.query.rename_var_count] = fresh;
  ++runtime.query.rename_var_count;
  return fresh;
}

CellRef rename_within(CellRef t) {
  const Cell cell = store_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      return rename_variable(t);
    case TAG_CONS: {
      CellRef head = rename_within(head_of(cell));
      CellRef tail = rename_within(tail_of(cell));
      return make_cons(head, tail);
    }
    case TAG_STRUCT:
      return make_struct(functor_of(cell), arity_of(cell),
                         rename_args(first_link_of(cell), arity_of(cell)));
    default:
      return make_query(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
  }
}

}  // namespace

CellRef copy_to_store(CellRef t) {
  runtime.query.copy_var_count = 0;
  return copy_within(t, runtime.query.heap_top + 1);
}

CellRef rename_from_store(CellRef t) {
  runtime.query.rename_var_count = 0;
  return rename_within(t);
}

int assert_fact(CellRef t) {
  t = deref(t);
  const Cell& cell = query_cell(t);
  if (!is_callable(cell)) return 0;
  TermKey key = key_of(cell);
  CellRef copy = copy_to_store(t);
  if (copy == NO_CELL) return 0;
  if (runtime.run.clause_count == CLAUSE_SLOTS) return 0;
  runtime.arena.clause_table[runtime.run.clause_count++] =
      DynamicClause{1, key.functor, key.arity, copy};
  return 1;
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

int retract_fact(CellRef t) {
  for (std::int32_t slot = runtime.run.first_live_slot; slot < runtime.run.clause_count; ++slot) {
    DynamicClause& clause = runtime.arena.clause_table[slot];
    if (!clause.live) continue;
    push_frame();
    CellRef copy = rename_from_store(clause.term);
    if (unify(t, copy)) {
      retire_slot(slot);
      drop_frame();
      return 1;
    }
    pop_frame();
  }
  return 0;
}

}  // namespace prolog
