#include "term_copy.h"

#include "bindings.h"
#include "cell_tables.h"

namespace prolog {

namespace {

// --- Both directions ---------------------------------------------------
//
// Where a copy reads its cells and where it makes them, how it reaches the
// cell a reference stands for, the variable map that pairs each variable
// met with its copy, and the cell table a shared copy keeps what it made
// in: into the StoreHeap out of the QueryHeap (bindings followed, the
// AssertVarMap), or back (the RenameVarMap).

struct IntoStore {
  static CellRef follow(CellRef t) { return deref(t); }
  static const Cell& read(CellRef t) { return query_cell(t); }
  static CellRef make(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
    return make_store(tag, w1, w2, w3);
  }
  static CellRef make_variable() {
    return make_store(TAG_VAR, runtime.run.store_top, NO_CELL, NO_CELL);
  }
  static CellRef* keys() { return runtime.arena.assert_keys; }
  static CellRef* values() { return runtime.arena.assert_values; }
  static constexpr CellTable COPIED = CellTable::QUERY_JOINED;
};

// Store variables are never bound: nothing is followed.
struct OutOfStore {
  static CellRef follow(CellRef t) { return t; }
  static const Cell& read(CellRef t) { return store_cell(t); }
  static CellRef make(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
    return make_query(tag, w1, w2, w3);
  }
  static CellRef make_variable() { return make_var(); }
  static CellRef* keys() { return runtime.arena.rename_keys; }
  static CellRef* values() { return runtime.arena.rename_values; }
  static constexpr CellTable COPIED = CellTable::STORE_RENAMED;
};

// The copy of `var` among the first `variables` pairs of the map; NO_CELL
// when it has none yet.
template <typename Direction>
CellRef copy_made_of(CellRef var, std::int32_t variables) {
  for (std::int32_t n = 0; n < variables; ++n) {
    if (Direction::keys()[n] == var) return Direction::values()[n];
  }
  return NO_CELL;
}

// Makes the copy of `var`, a fresh unbound variable, and adds the pair.
template <typename Direction>
CellRef new_copy_of(CellRef var, std::int32_t& variables) {
  CellRef fresh = Direction::make_variable();
  Direction::keys()[variables] = var;
  Direction::values()[variables] = fresh;
  ++variables;
  return fresh;
}

// What `copy` makes of cell t, made only the first time this walk of
// `table` meets t: a cell reached along many paths is copied once.
template <typename Copy>
CellRef once_per_cell(CellTable table, CellRef t, Copy copy) {
  CellRef before = entry_of(table, t);
  if (before != NO_ENTRY) return before;
  CellRef made = copy();
  set_entry(table, t, made);
  return made;
}

// Copies n argument links, the rest of the chain first, each argument by
// `copy_child`.
template <typename Direction, typename CopyChild>
CellRef copy_args(CellRef link, std::int32_t n, CopyChild& copy_child) {
  if (n == 0) return NO_CELL;
  const Cell& cell = Direction::read(link);
  CellRef rest = copy_args<Direction>(next_link_of(cell), n - 1, copy_child);
  return Direction::make(TAG_ARG, 0, copy_child(argument_of(cell)), rest);
}

// Copies a cell that is no variable, its children by `copy_child`: a
// list's head before its tail, a compound's arguments the last first.
template <typename Direction, typename CopyChild>
CellRef copy_cell(const Cell& cell, CopyChild& copy_child) {
  switch (cell.tag) {
    case TAG_CONS: {
      CellRef head = copy_child(head_of(cell));
      CellRef tail = copy_child(tail_of(cell));
      return Direction::make(TAG_CONS, 0, head, tail);
    }
    case TAG_STRUCT: {
      CellRef chain = copy_args<Direction>(first_link_of(cell), arity_of(cell), copy_child);
      return Direction::make(TAG_STRUCT, functor_of(cell), arity_of(cell), chain);
    }
    default:
      return Direction::make(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
  }
}

// Copies t: `shared` false along every path, so that a cell reached along
// two paths is copied twice; true once per distinct cell. Every
// occurrence of one variable becomes one fresh variable either way; the
// map holds `variables` pairs. REQUIRES: t holds no cycle, and (into the
// store) measure accepted it.
template <typename Direction, bool shared>
CellRef copy_term(CellRef t, std::int32_t& variables) {
  t = Direction::follow(t);
  const Cell& cell = Direction::read(t);
  if (cell.tag == TAG_VAR) {
    CellRef found = copy_made_of<Direction>(t, variables);
    return found != NO_CELL ? found : new_copy_of<Direction>(t, variables);
  }
  auto copy_child = [&variables](CellRef child) {
    return copy_term<Direction, shared>(child, variables);
  };
  auto copy_it = [&] { return copy_cell<Direction>(cell, copy_child); };
  if constexpr (shared) {
    return once_per_cell(Direction::COPIED, t, copy_it);
  } else {
    return copy_it();
  }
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

std::int32_t measure(CellRef t, std::int32_t& variables);

std::int32_t measure_compound(CellRef t, const Cell& cell, std::int32_t& variables) {
  std::int32_t known = entry_of(CellTable::QUERY_JOINED, t);
  if (known == UNDER_WAY) return UNSTORABLE;  // the term holds itself
  if (known != NO_ENTRY) return known;
  set_entry(CellTable::QUERY_JOINED, t, UNDER_WAY);
  std::int32_t cells = 1;
  auto add = [&](CellRef child, std::int32_t link_cells) {
    std::int32_t size = measure(child, variables);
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
// variables, which `variables` counts; UNSTORABLE for a term that holds
// itself, a compound of arity 0, a cell of no kind or too many variables.
std::int32_t measure(CellRef t, std::int32_t& variables) {
  t = deref(t);
  const Cell& cell = query_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      if (entry_of(CellTable::QUERY_JOINED, t) == NO_ENTRY) {
        set_entry(CellTable::QUERY_JOINED, t, VARIABLE_SEEN);
        if (++variables > STORE_VARS) return UNSTORABLE;
      }
      return 0;
    case TAG_ATOM:
    case TAG_INT:
    case TAG_STR:
    case TAG_NIL:
      return 1;
    case TAG_CONS:
      return measure_compound(t, cell, variables);
    case TAG_STRUCT:
      if (arity_of(cell) == 0) return UNSTORABLE;
      return measure_compound(t, cell, variables);
    default:
      return UNSTORABLE;
  }
}

}  // namespace

StoredTerm copy_to_store(CellRef t) {
  std::int32_t measured_variables = 0;
  begin_walk(CellTable::QUERY_JOINED);
  std::int32_t cells = measure(t, measured_variables);
  if (cells == UNSTORABLE) return StoredTerm{NO_CELL, StoredShape::PATH_BY_PATH};
  std::int32_t variables = 0;
  if (cells + measured_variables <= STORE_HEAP_CELLS - runtime.run.store_top) {
    return StoredTerm{copy_term<IntoStore, false>(t, variables), StoredShape::PATH_BY_PATH};
  }
  begin_walk(CellTable::QUERY_JOINED);
  return StoredTerm{copy_term<IntoStore, true>(t, variables), StoredShape::SHARED};
}

// A fact renames the way it was stored, so into as many QueryHeap cells as
// it took StoreHeap cells, in time linear in them: one stored path by path
// is a tree but for its variables, whose every path meets cells of its
// own; one stored shared is renamed once per stored cell.
CellRef rename_from_store(CellRef t, StoredShape shape) {
  std::int32_t variables = 0;
  if (shape == StoredShape::PATH_BY_PATH) return copy_term<OutOfStore, false>(t, variables);
  begin_walk(CellTable::STORE_RENAMED);
  return copy_term<OutOfStore, true>(t, variables);
}

}  // namespace prolog
