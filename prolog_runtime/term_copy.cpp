#include "term_copy.h"

#include "bindings.h"
#include "cell_tables.h"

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

// --- Copying into the StoreHeap ---------------------------------------
//
// A fact is stored cell for cell as it reads, path by path (a compound
// reached twice is copied twice), when that copy fits the room left;
// otherwise it is stored shared, one stored cell per distinct cell of the
// term. Measuring first decides which, and refuses what cannot be stored,
// before any cell is taken. Measuring and the shared copy meet each cell
// once (the QUERY_JOINED table), so both take time linear in the term's
// distinct cells however many paths it has.

// Measure entries: a compound's expanded size (at most TOO_LARGE), or
// one of these two markers.
constexpr std::int32_t TOO_LARGE = STORE_HEAP_CELLS + 1;
constexpr std::int32_t UNDER_WAY = MAX_ENTRY_VALUE;
constexpr std::int32_t VARIABLE_SEEN = MAX_ENTRY_VALUE - 1;
// What measure answers for a term that cannot be stored.
constexpr std::int32_t UNSTORABLE = -1;

// One copy into the StoreHeap: the variables met so far (their pairs are
// in the AssertVarMap).
struct StoreCopy {
  std::int32_t variables = 0;
};

std::int32_t measure(CellRef t, StoreCopy& copy);

std::int32_t measure_compound(CellRef t, const Cell& cell, StoreCopy& copy) {
  std::int32_t known = entry_of(CellTable::QUERY_JOINED, t);
  if (known == UNDER_WAY) return UNSTORABLE;  // the term holds itself
  if (known != NO_ENTRY) return known;
  set_entry(CellTable::QUERY_JOINED, t, UNDER_WAY);
  std::int32_t cells = 1;
  auto add = [&](CellRef child, std::int32_t link_cells) {
    std::int32_t size = measure(child, copy);
    if (size == UNSTORABLE) return false;
    cells += size + link_cells;
    if (cells > TOO_LARGE) cells = TOO_LARGE;
    return true;
  };
  if (cell.tag == TAG_CONS) {
    if (!add(head_of(cell), 0) || !add(tail_of(cell), 0)) return UNSTORABLE;
  } else {
    CellRef link = first_link_of(cell);
    for (std::int32_t i = 0; i < arity_of(cell); ++i) {
      const Cell& arg = query_cell(link);
      if (!add(argument_of(arg), 1)) return UNSTORABLE;
      link = next_link_of(arg);
    }
  }
  set_entry(CellTable::QUERY_JOINED, t, cells);
  return cells;
}

// The StoreHeap cells the path-by-path copy of t takes, but for its
// variables, which copy.variables counts; UNSTORABLE for a term that holds
// itself, a compound of arity 0, a cell of no kind or too many variables.
std::int32_t measure(CellRef t, StoreCopy& copy) {
  t = deref(t);
  const Cell& cell = query_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      if (entry_of(CellTable::QUERY_JOINED, t) == NO_ENTRY) {
        set_entry(CellTable::QUERY_JOINED, t, VARIABLE_SEEN);
        if (++copy.variables > STORE_VARS) return UNSTORABLE;
      }
      return 0;
    case TAG_ATOM:
    case TAG_INT:
    case TAG_STR:
    case TAG_NIL:
      return 1;
    case TAG_CONS:
      return measure_compound(t, cell, copy);
    case TAG_STRUCT:
      if (arity_of(cell) == 0) return UNSTORABLE;
      return measure_compound(t, cell, copy);
    default:
      return UNSTORABLE;
  }
}

CellRef copy_variable(CellRef var, StoreCopy& copy) {
  CellRef found = find_pair(runtime.arena.assert_keys, runtime.arena.assert_values,
                            copy.variables, var);
  if (found != NO_CELL) return found;
  CellRef stored = make_store(TAG_VAR, runtime.run.store_top, NO_CELL, NO_CELL);
  runtime.arena.assert_keys[copy.variables] = var;
  runtime.arena.assert_values[copy.variables] = stored;
  ++copy.variables;
  return stored;
}

// Copies t into the StoreHeap: `shared` false along every path, true once
// per distinct cell. REQUIRES: measure accepted t.
template <bool shared>
CellRef copy_term(CellRef t, StoreCopy& copy);

// Copies n argument links, the rest of the chain first, into store links.
template <bool shared>
CellRef copy_args(CellRef link, std::int32_t n, StoreCopy& copy) {
  if (n == 0) return NO_CELL;
  const Cell& cell = query_cell(link);
  CellRef rest = copy_args<shared>(next_link_of(cell), n - 1, copy);
  return make_store_arg(copy_term<shared>(argument_of(cell), copy), rest);
}

template <bool shared>
CellRef copy_cell(const Cell& cell, StoreCopy& copy) {
  switch (cell.tag) {
    case TAG_CONS: {
      CellRef head = copy_term<shared>(head_of(cell), copy);
      CellRef tail = copy_term<shared>(tail_of(cell), copy);
      return make_store(TAG_CONS, 0, head, tail);
    }
    case TAG_STRUCT: {
      CellRef chain = copy_args<shared>(first_link_of(cell), arity_of(cell), copy);
      return make_store(TAG_STRUCT, functor_of(cell), arity_of(cell), chain);
    }
    default:
      return make_store(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
  }
}

template <bool shared>
CellRef copy_term(CellRef t, StoreCopy& copy) {
  t = deref(t);
  const Cell& cell = query_cell(t);
  if (cell.tag == TAG_VAR) return copy_variable(t, copy);
  if constexpr (shared) {
    CellRef before = entry_of(CellTable::QUERY_JOINED, t);
    if (before != NO_ENTRY) return before;
    CellRef stored = copy_cell<true>(cell, copy);
    set_entry(CellTable::QUERY_JOINED, t, stored);
    return stored;
  } else {
    return copy_cell<false>(cell, copy);
  }
}

// --- Renaming out of the StoreHeap ------------------------------------
//
// A fact renames into as many QueryHeap cells as it has stored cells,
// whether it was stored path by path or shared, and wherever it lies in
// the StoreHeap. The plain renaming walks every path, which is right for a
// fact stored path by path and cheap; a fact whose renaming takes more
// cells than there are StoreHeap cells up to its root (every cell of a
// fact lies at or below its root) must share cells, and is renamed again
// once per stored cell (the STORE_RENAMED table).

// One renaming: the variables met so far (their pairs are in the
// RenameVarMap), and the QueryHeap cells the plain renaming may still
// take. It counts a cell's whole cost (the cell, its argument links) as it
// enters the cell, before making anything below it, so it never takes
// more than it was given: a fact that would take more gives up instead,
// and cells_left stays below 0 from then on.
struct Renaming {
  std::int32_t variables = 0;
  std::int32_t cells_left = 0;
};

// Counts `cells` against a plain renaming; false when it must give up.
inline bool take(Renaming& renaming, std::int32_t cells) {
  return (renaming.cells_left -= cells) >= 0;
}

template <bool shared>
CellRef rename_term(CellRef t, Renaming& renaming);

template <bool shared>
CellRef rename_args(CellRef link, std::int32_t n, Renaming& renaming) {
  if (n == 0) return NO_CELL;
  const Cell& cell = store_cell(link);
  CellRef rest = rename_args<shared>(next_link_of(cell), n - 1, renaming);
  return make_arg(rename_term<shared>(argument_of(cell), renaming), rest);
}

template <bool shared>
CellRef rename_variable(CellRef var, Renaming& renaming) {
  CellRef found = find_pair(runtime.arena.rename_keys, runtime.arena.rename_values,
                            renaming.variables, var);
  if (found != NO_CELL) return found;
  if (!shared && !take(renaming, 1)) return NO_CELL;
  CellRef fresh = make_var();
  runtime.arena.rename_keys[renaming.variables] = var;
  runtime.arena.rename_values[renaming.variables] = fresh;
  ++renaming.variables;
  return fresh;
}

template <bool shared>
CellRef rename_cell(const Cell& cell, Renaming& renaming) {
  switch (cell.tag) {
    case TAG_CONS: {
      CellRef head = rename_term<shared>(head_of(cell), renaming);
      CellRef tail = rename_term<shared>(tail_of(cell), renaming);
      return make_cons(head, tail);
    }
    case TAG_STRUCT:
      return make_struct(functor_of(cell), arity_of(cell),
                         rename_args<shared>(first_link_of(cell), arity_of(cell),
                                             renaming));
    default:
      return make_query(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
  }
}

// A plain renaming that gives up answers NO_CELL from then on; its cells
// are given back by the caller.
template <bool shared>
CellRef rename_term(CellRef t, Renaming& renaming) {
  const Cell& cell = store_cell(t);
  if (cell.tag == TAG_VAR) return rename_variable<shared>(t, renaming);
  if constexpr (shared) {
    CellRef before = entry_of(CellTable::STORE_RENAMED, t);
    if (before != NO_ENTRY) return before;
    CellRef fresh = rename_cell<true>(cell, renaming);
    set_entry(CellTable::STORE_RENAMED, t, fresh);
    return fresh;
  } else {
    if (!take(renaming, cell.tag == TAG_STRUCT ? 1 + arity_of(cell) : 1)) return NO_CELL;
    return rename_cell<false>(cell, renaming);
  }
}

}  // namespace

CellRef copy_to_store(CellRef t) {
  StoreCopy measured;
  begin_walk(CellTable::QUERY_JOINED);
  std::int32_t cells = measure(t, measured);
  if (cells == UNSTORABLE) return NO_CELL;
  StoreCopy copy;
  if (cells + measured.variables <= STORE_HEAP_CELLS - runtime.run.store_top) {
    return copy_term<false>(t, copy);
  }
  begin_walk(CellTable::QUERY_JOINED);
  return copy_term<true>(t, copy);
}

CellRef rename_from_store(CellRef t) {
  const std::int32_t mark = runtime.query.heap_top;
  const std::int32_t room = QUERY_HEAP_CELLS - mark;
  Renaming plain{0, t + 1 < room ? t + 1 : room};
  CellRef copy = rename_term<false>(t, plain);
  if (plain.cells_left >= 0) return copy;
  runtime.query.heap_top = mark;
  Renaming shared;
  begin_walk(CellTable::STORE_RENAMED);
  return rename_term<true>(t, shared);
}

}  // namespace prolog
