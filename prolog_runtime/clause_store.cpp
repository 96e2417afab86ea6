#include "clause_store.h"

#include "bindings.h"
#include "term_memo.h"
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

template <bool remember>
CellRef copy_within(CellRef t, std::int32_t depth);

// Copies n argument links, the rest of the chain first, into store links.
// Returns false on failure; `first` receives the new chain.
template <bool remember>
bool copy_args_within(CellRef link, std::int32_t n, std::int32_t depth,
                      CellRef* first) {
  if (n == 0) {
    *first = NO_CELL;
    return true;
  }
  const Cell& cell = query_cell(link);
  CellRef argument = argument_of(cell);
  CellRef rest;
  if (!copy_args_within<remember>(next_link_of(cell), n - 1, depth, &rest)) {
    return false;
  }
  CellRef copy = copy_within<remember>(argument, depth);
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

template <bool remember>
CellRef copy_compound(const Cell& cell, std::int32_t depth) {
  switch (cell.tag) {
    case TAG_CONS: {
      CellRef head = copy_within<remember>(head_of(cell), depth);
      if (head == NO_CELL) return NO_CELL;
      CellRef tail = copy_within<remember>(tail_of(cell), depth);
      if (tail == NO_CELL) return NO_CELL;
      return make_store(TAG_CONS, 0, head, tail);
    }
    case TAG_STRUCT: {
      std::int32_t arity = arity_of(cell);
      if (arity == 0) return NO_CELL;
      CellRef chain;
      if (!copy_args_within<remember>(first_link_of(cell), arity, depth, &chain)) {
        return NO_CELL;
      }
      return make_store(TAG_STRUCT, functor_of(cell), arity, chain);
    }
    default:
      return NO_CELL;
  }
}

// Copies compound t: the plain copy along every path to it, the
// remembering copy only the first time.
template <bool remember>
CellRef copy_compound_once(CellRef t, const Cell& cell, std::int32_t depth) {
  if constexpr (remember) {
    CellRef before = cell_memo_enter(t);
    if (before == COPY_UNDER_WAY) return NO_CELL;
    if (before != NO_CELL) return before;
    CellRef copy = copy_compound<true>(cell, depth);
    if (copy != NO_CELL) cell_memo_finish(t, copy);
    return copy;
  } else {
    return copy_compound<false>(cell, depth);
  }
}

// The plain copy (`remember` false) copies every path. It may enter
// runtime.query.copy_children_left more children of compounds: a term that
// shares no compound has fewer than there are QueryHeap cells, so entering
// more means shared subterms or a cycle. It may take
// runtime.query.copy_cells_left more StoreHeap cells, the room there is.
// Past either it gives up, and the remembering copy does the work: it
// copies each compound once, so it takes no more room than the plain copy
// and less where compounds are shared. Its cell counts are the plain
// copy's, so a term that shares no compound is stored cell for cell alike.
bool plain_copy_takes(std::int32_t children, std::int32_t cells) {
  runtime.query.copy_children_left -= children;
  runtime.query.copy_cells_left -= cells;
  return runtime.query.copy_children_left >= 0 &&
         runtime.query.copy_cells_left >= 0;
}

// The remembering copy copies each compound once, so the copy shares
// subterms as the term does, and meeting a compound inside its own copy
// means the term is cyclic: it fails there and then. `depth` bounds the
// nesting when the memo has no room: an acyclic term is never nested deeper
// than the QueryHeap has cells, so running out means the term is cyclic.
template <bool remember>
CellRef copy_within(CellRef t, std::int32_t depth) {
  if (--depth < 0) return NO_CELL;
  t = deref(t);
  const Cell cell = query_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      if (!remember && !plain_copy_takes(0, 1)) return NO_CELL;
      return copy_variable(t);
    case TAG_ATOM:
    case TAG_INT:
    case TAG_STR:
    case TAG_NIL:
      if (!remember && !plain_copy_takes(0, 1)) return NO_CELL;
      return make_store(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
    case TAG_CONS:
      if (!remember && !plain_copy_takes(2, 1)) return NO_CELL;
      return copy_compound_once<remember>(t, cell, depth);
    case TAG_STRUCT:
      if (!remember && !plain_copy_takes(arity_of(cell), 1 + arity_of(cell))) {
        return NO_CELL;
      }
      return copy_compound_once<remember>(t, cell, depth);
    default:
      return NO_CELL;
  }
}

template <bool remember>
CellRef rename_within(CellRef t);

template <bool remember>
CellRef rename_args(CellRef link, std::int32_t n) {
  if (n == 0) return NO_CELL;
  const Cell& cell = store_cell(link);
  CellRef argument = argument_of(cell);
  CellRef rest = rename_args<remember>(next_link_of(cell), n - 1);
  return make_arg(rename_within<remember>(argument), rest);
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

template <bool remember>
CellRef rename_compound(const Cell& cell) {
  if (cell.tag == TAG_CONS) {
    CellRef head = rename_within<remember>(head_of(cell));
    CellRef tail = rename_within<remember>(tail_of(cell));
    return make_cons(head, tail);
  }
  return make_struct(functor_of(cell), arity_of(cell),
                     rename_args<remember>(first_link_of(cell), arity_of(cell)));
}

// The plain renaming (`remember` false) may enter
// runtime.query.rename_children_left more children of compounds. An
// unshared stored term has fewer than there are StoreHeap cells up to its
// root, so entering more means shared subterms: the plain renaming then
// gives up (each compound it meets after that is cut short), its cells are
// given back, and a remembering renaming copies each shared compound once.
template <bool remember>
CellRef rename_within(CellRef t) {
  const Cell cell = store_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      return rename_variable(t);
    case TAG_CONS:
    case TAG_STRUCT: {
      if constexpr (remember) {
        CellRef before = cell_memo_enter(t);
        if (before != NO_CELL) return before;
        CellRef copy = rename_compound<true>(cell);
        cell_memo_finish(t, copy);
        return copy;
      } else {
        runtime.query.rename_children_left -=
            cell.tag == TAG_CONS ? 2 : arity_of(cell);
        if (runtime.query.rename_children_left < 0) return NO_CELL;
        return rename_compound<false>(cell);
      }
    }
    default:
      return make_query(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
  }
}

}  // namespace

// A term that shares no compound is copied path by path, cell for cell as
// it reads; only one that shares compounds (or is cyclic) gives back what
// the plain copy took and is copied once per compound.
CellRef copy_to_store(CellRef t) {
  const std::int32_t mark = runtime.run.store_top;
  const std::int32_t depth = runtime.query.heap_top + 1;
  runtime.query.copy_var_count = 0;
  runtime.query.copy_children_left = runtime.query.heap_top + 1;
  runtime.query.copy_cells_left = STORE_HEAP_CELLS - runtime.run.store_top;
  CellRef copy = copy_within<false>(t, depth);
  if (runtime.query.copy_children_left >= 0 &&
      runtime.query.copy_cells_left >= 0) {
    return copy;
  }
  runtime.run.store_top = mark;
  runtime.query.copy_var_count = 0;
  cell_memo_begin();
  return copy_within<true>(t, depth);
}

// Every cell of a stored term lies at or below its root, which is made last
// and shares only cells made before it.
CellRef rename_from_store(CellRef t) {
  const std::int32_t mark = runtime.query.heap_top;
  runtime.query.rename_var_count = 0;
  runtime.query.rename_children_left = t + 1;
  CellRef copy = rename_within<false>(t);
  if (runtime.query.rename_children_left >= 0) return copy;
  runtime.query.heap_top = mark;
  runtime.query.rename_var_count = 0;
  cell_memo_begin();
  return rename_within<true>(t);
}

int assert_fact(CellRef t) {
  t = deref(t);
  const Cell& cell = query_cell(t);
  if (!is_callable(cell)) return 0;
  TermKey key = key_of(cell);
  // A refused fact gives back every StoreHeap cell its copy took.
  const std::int32_t mark = runtime.run.store_top;
  CellRef copy = copy_to_store(t);
  if (copy == NO_CELL || runtime.run.clause_count == CLAUSE_SLOTS) {
    runtime.run.store_top = mark;
    return 0;
  }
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
