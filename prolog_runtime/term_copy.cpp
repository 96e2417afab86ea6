#include "term_copy.h"

#include "bindings.h"
#include "cell_tables.h"
#include "store_measure.h"
#include "walk_stack.h"

namespace prolog {

namespace {

// Where a copy reads its cells and where it makes them, how it reaches the
// cell a reference stands for, and the cell table in which it keeps what
// it made of each cell: into the StoreHeap out of the QueryHeap (bindings
// followed), or back.

struct IntoStore {
  static CellRef follow(CellRef t) { return deref(t); }
  static const Cell& read(CellRef t) { return query_cell(t); }
  static CellRef make(Tag tag, std::int32_t w1, std::int32_t w2, std::int32_t w3) {
    return make_store(tag, w1, w2, w3);
  }
  static CellRef make_variable() {
    return make_store(TAG_VAR, runtime.run.store_top, NO_CELL, NO_CELL);
  }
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
  static constexpr CellTable COPIED = CellTable::STORE_RENAMED;
};

// The copy of the variable `var`: the one made where the copy first met
// it, or a fresh unbound variable; `variables` counts those made. The
// walk of Direction::COPIED pairs each variable with its copy, so finding
// it costs the same however many variables the term holds. A shared copy
// has begun that walk before it starts (`walk_begun`); one path by path
// begins it at its first variable, so a fact without any costs no walk.
template <typename Direction>
CellRef copy_of_variable(CellRef var, std::int32_t& variables, bool walk_begun) {
  if (variables > 0) {
    const std::int32_t made = entry_of(Direction::COPIED, var);
    if (made != NO_ENTRY) return made;
  } else if (!walk_begun) {
    begin_walk(Direction::COPIED);
  }
  const CellRef fresh = Direction::make_variable();
  set_entry(Direction::COPIED, var, fresh);
  ++variables;
  return fresh;
}

// One copy's work still to do, on the walk stack (walk_stack.h). A list
// cell's head is copied before its tail, and a compound's arguments the
// last first, each link made as soon as its argument is: a frame for the
// compound, and above it one for each of its argument links, the last on
// top, each holding the links made after it. Every frame stands for a
// distinct cell of the term being copied.
enum class Step : std::int32_t { HEAD, TAIL, COMPOUND, ARGUMENT };

struct CopyPending {
  Step step;
  CellRef cell;  // the list cell or compound copied, or the argument link
  CellRef made;  // TAIL: the head's copy; ARGUMENT: the links made after it
};

// How a copy makes what it made of a cell known to later meetings of the
// same cell: in the table of a shared copy, or (path by path) not at all.
template <typename Direction>
CellRef made_of(CellRef t, CellRef made, bool shared) {
  if (shared) set_entry(Direction::COPIED, t, made);
  return made;
}

// Copies t, `shared` false along every path (a cell reached along two paths
// is copied twice), true once per distinct cell (Direction::COPIED holds
// what each became). Every occurrence of one variable becomes one fresh
// variable either way; `variables` of them are made so far. `shared` is a
// parameter, not a template argument: the walk is the deep and the shared
// path, where a test per cell costs little, and one copy of its code less
// keeps the web page's module small.
// REQUIRES: t holds no cycle, and (into the store) measure_for_store
// accepted it.
template <typename Direction>
CellRef copy_term(CellRef t, std::int32_t& variables, bool shared) {
  WalkStack<CopyPending> pending;
  CellRef made = NO_CELL;
  for (bool visiting = true;;) {
    if (visiting) {
      // The cell t, met: made at once, or entered with its first child.
      t = Direction::follow(t);
      const Cell& cell = Direction::read(t);
      if (cell.tag == TAG_VAR) {
        made = copy_of_variable<Direction>(t, variables, shared);
      } else if (shared && entry_of(Direction::COPIED, t) != NO_ENTRY) {
        made = entry_of(Direction::COPIED, t);
      } else if (cell.tag == TAG_CONS) {
        pending.push({Step::HEAD, t, NO_CELL});
        t = head_of(cell);
        continue;
      } else if (cell.tag == TAG_STRUCT && arity_of(cell) > 0) {
        pending.push({Step::COMPOUND, t, NO_CELL});
        CellRef link = first_link_of(cell);
        for (std::int32_t n = 0; n < arity_of(cell); ++n) {
          pending.push({Step::ARGUMENT, link, NO_CELL});
          link = next_link_of(Direction::read(link));
        }
        t = argument_of(Direction::read(pending.top().cell));
        continue;
      } else if (cell.tag == TAG_STRUCT) {
        made = made_of<Direction>(t, Direction::make(TAG_STRUCT, functor_of(cell), 0, NO_CELL),
                                  shared);
      } else {
        made = made_of<Direction>(
            t, Direction::make(cell.tag, constant_of(cell), NO_CELL, NO_CELL), shared);
      }
    }
    // `made` is what the child on top asked for became: a list's head,
    // then its tail (the list cell is made); an argument (its link is
    // made, and the chain so far goes to the link below, or to the
    // compound when it is whole); a compound's chain (the compound is made).
    if (pending.empty()) return made;
    CopyPending& top = pending.top();
    visiting = true;
    switch (top.step) {
      case Step::HEAD:
        top.step = Step::TAIL;
        top.made = made;
        t = tail_of(Direction::read(top.cell));
        break;
      case Step::TAIL: {
        const CellRef list = top.cell;
        const CellRef head = top.made;
        pending.pop();
        made = made_of<Direction>(list, Direction::make(TAG_CONS, 0, head, made), shared);
        visiting = false;
        break;
      }
      case Step::ARGUMENT:
        made = Direction::make(TAG_ARG, 0, made, top.made);
        pending.pop();
        if (pending.top().step == Step::ARGUMENT) {
          pending.top().made = made;
          t = argument_of(Direction::read(pending.top().cell));
        } else {
          visiting = false;  // the whole chain, to its compound
        }
        break;
      case Step::COMPOUND: {
        const CellRef source = top.cell;
        const Cell& compound = Direction::read(source);
        pending.pop();
        made = made_of<Direction>(
            source, Direction::make(TAG_STRUCT, functor_of(compound), arity_of(compound), made),
            shared);
        visiting = false;
        break;
      }
    }
  }
}

// The native stack frames a path-by-path copy into the store may take
// before it goes on on the walk stack: the usual fact needs far fewer, and
// a few KiB of stack are there on every platform (the web page's module
// included). A fact stored within them is renamed within them too, by
// the same recursion uncounted, which costs fewer instructions than the
// walk stack's frames.
constexpr std::int32_t NATIVE_FRAMES = 256;

template <typename Direction, bool counted>
CellRef copy_links(CellRef link, std::int32_t n, std::int32_t& variables, std::int32_t frames,
                   bool& deep);

// The path-by-path copy of t. `counted`: recursive while it may take
// `frames` more native frames, on the walk stack below that (and `deep`
// is set); the same cells in the same order either way. Uncounted: all of
// it recursive, for a term known to fit.
template <typename Direction, bool counted>
CellRef copy_path_by_path(CellRef t, std::int32_t& variables, std::int32_t frames, bool& deep) {
  t = Direction::follow(t);
  const Cell& cell = Direction::read(t);
  switch (cell.tag) {
    case TAG_VAR:
      return copy_of_variable<Direction>(t, variables, false);
    case TAG_CONS: {
      if (counted && frames == 0) {
        deep = true;
        return copy_term<Direction>(t, variables, false);
      }
      CellRef head =
          copy_path_by_path<Direction, counted>(head_of(cell), variables, frames - 1, deep);
      CellRef tail =
          copy_path_by_path<Direction, counted>(tail_of(cell), variables, frames - 1, deep);
      return Direction::make(TAG_CONS, 0, head, tail);
    }
    case TAG_STRUCT: {
      const std::int32_t arity = arity_of(cell);
      if (counted && arity >= frames) {
        deep = true;
        return copy_term<Direction>(t, variables, false);
      }
      CellRef chain = copy_links<Direction, counted>(first_link_of(cell), arity, variables,
                                                     frames - arity, deep);
      return Direction::make(TAG_STRUCT, functor_of(cell), arity, chain);
    }
    default:
      return Direction::make(cell.tag, constant_of(cell), NO_CELL, NO_CELL);
  }
}

// The chain of n argument links from `link`, the rest of the chain first,
// one native frame a link; each argument may take `frames` more.
template <typename Direction, bool counted>
CellRef copy_links(CellRef link, std::int32_t n, std::int32_t& variables, std::int32_t frames,
                   bool& deep) {
  if (n == 0) return NO_CELL;
  const Cell& cell = Direction::read(link);
  CellRef rest = copy_links<Direction, counted>(next_link_of(cell), n - 1, variables, frames, deep);
  CellRef argument =
      copy_path_by_path<Direction, counted>(argument_of(cell), variables, frames, deep);
  return Direction::make(TAG_ARG, 0, argument, rest);
}

}  // namespace

// A fact is stored shared, one stored cell per distinct cell of the term,
// when that takes fewer cells than storing it cell for cell as it reads,
// path by path (a compound or constant reached along two paths copied
// twice): that is, when some cell of it is reached along two paths. A
// term without such a cell is a tree, and is stored path by path, as it
// reads. Measuring first counts both, and refuses what cannot be stored,
// before any cell is taken. Measuring and the shared copy meet each cell
// once (the QUERY_JOINED table), so both take time linear in the term's
// distinct cells however many paths it has.
StoredTerm copy_to_store(CellRef t) {
  begin_walk(CellTable::QUERY_JOINED);
  const TermSize size = measure_for_store(t);
  if (size.expanded == UNSTORABLE) return StoredTerm{NO_CELL, StoredShape::PATH_BY_PATH};
  std::int32_t variables = 0;
  if (size.distinct < size.expanded) {
    begin_walk(CellTable::QUERY_JOINED);
    return StoredTerm{copy_term<IntoStore>(t, variables, true), StoredShape::SHARED};
  }
  bool deep = false;
  CellRef term = copy_path_by_path<IntoStore, true>(t, variables, NATIVE_FRAMES, deep);
  return StoredTerm{term, deep ? StoredShape::PATH_BY_PATH_DEEP : StoredShape::PATH_BY_PATH};
}

// A fact renames the way it was stored, so into as many QueryHeap cells as
// it took StoreHeap cells, in time linear in them: one stored path by path
// is a tree but for its variables, whose every path meets cells of its
// own; one stored shared is renamed once per stored cell.
CellRef rename_from_store(CellRef t, StoredShape shape) {
  std::int32_t variables = 0;
  bool deep = false;
  switch (shape) {
    case StoredShape::PATH_BY_PATH:
      return copy_path_by_path<OutOfStore, false>(t, variables, NATIVE_FRAMES, deep);
    case StoredShape::PATH_BY_PATH_DEEP:
      return copy_term<OutOfStore>(t, variables, false);
    case StoredShape::SHARED:
      break;
  }
  begin_walk(CellTable::STORE_RENAMED);
  return copy_term<OutOfStore>(t, variables, true);
}

}  // namespace prolog
