#include "unify.h"

#include "bindings.h"
#include "cell_tables.h"

namespace prolog {

namespace {

// What a pair of dereferenced cells is, once a variable among them is bound.
enum class Meeting { EQUAL, DIFFERENT, LIST_CELLS, COMPOUNDS };

inline Meeting meet(CellRef a, CellRef b) {
  if (a == b) return Meeting::EQUAL;
  const Cell& ca = query_cell(a);
  const Cell& cb = query_cell(b);
  if (ca.tag == TAG_VAR) {
    bind(a, b);
    return Meeting::EQUAL;
  }
  if (cb.tag == TAG_VAR) {
    bind(b, a);
    return Meeting::EQUAL;
  }
  if (ca.tag != cb.tag) return Meeting::DIFFERENT;
  switch (ca.tag) {
    case TAG_ATOM:
    case TAG_INT:
    case TAG_STR:
      return constant_of(ca) == constant_of(cb) ? Meeting::EQUAL : Meeting::DIFFERENT;
    case TAG_NIL:
      return Meeting::EQUAL;
    case TAG_CONS:
      return Meeting::LIST_CELLS;
    case TAG_STRUCT:
      return functor_of(ca) == functor_of(cb) && arity_of(ca) == arity_of(cb)
                 ? Meeting::COMPOUNDS
                 : Meeting::DIFFERENT;
    default:
      return Meeting::DIFFERENT;
  }
}

// Unifies the arguments of two compounds of one functor and arity, in order.
template <typename Walk>
int unify_arguments(const Cell& ca, const Cell& cb, Walk walk) {
  CellRef la = first_link_of(ca);
  CellRef lb = first_link_of(cb);
  for (std::int32_t i = 0; i < arity_of(ca); ++i) {
    const Cell& link_a = query_cell(la);
    const Cell& link_b = query_cell(lb);
    if (!walk(argument_of(link_a), argument_of(link_b))) return 0;
    la = next_link_of(link_a);
    lb = next_link_of(link_b);
  }
  return 1;
}

// The first walk compares along every path, as cheaply as it can. It may
// enter `children_left` more children of compounds: two terms that share no
// compound and hold no cycle have fewer than the QueryHeap has cells, so
// entering more means shared subterms or a cycle, and it gives up (answers
// 0 with children_left below 0). Heads and arguments recurse; a list's
// tail is followed in the loop, so long lists cost no native stack.
int plain_walk(CellRef a, CellRef b, std::int32_t& children_left) {
  for (;;) {
    a = deref(a);
    b = deref(b);
    switch (meet(a, b)) {
      case Meeting::EQUAL:
        return 1;
      case Meeting::DIFFERENT:
        return 0;
      case Meeting::LIST_CELLS: {
        if ((children_left -= 2) < 0) return 0;
        const Cell& ca = query_cell(a);
        const Cell& cb = query_cell(b);
        if (!plain_walk(head_of(ca), head_of(cb), children_left)) return 0;
        a = tail_of(ca);
        b = tail_of(cb);
        continue;
      }
      case Meeting::COMPOUNDS: {
        const Cell& ca = query_cell(a);
        if ((children_left -= arity_of(ca)) < 0) return 0;
        return unify_arguments(ca, query_cell(b), [&](CellRef x, CellRef y) {
          return plain_walk(x, y, children_left);
        });
      }
    }
  }
}

// Classes of compound cells, kept as trees in a cell table: an entry below
// ROOT is the cell's link towards the root of its class, an entry from
// ROOT up marks a root and holds its rank (no entry: a root of rank 0).
// Union by rank with path halving keeps every lookup near constant.
constexpr std::int32_t ROOT = QUERY_HEAP_CELLS;

CellRef root_of(CellTable table, CellRef cell) {
  for (;;) {
    std::int32_t up = entry_of(table, cell);
    if (up == NO_ENTRY || up >= ROOT) return cell;
    std::int32_t above = entry_of(table, up);
    if (above == NO_ENTRY || above >= ROOT) return up;
    set_entry(table, cell, above);
    cell = above;
  }
}

std::int32_t rank_of(CellTable table, CellRef root) {
  std::int32_t entry = entry_of(table, root);
  return entry == NO_ENTRY ? 0 : entry - ROOT;
}

bool in_one_class(CellTable table, CellRef a, CellRef b) {
  return root_of(table, a) == root_of(table, b);
}

void join(CellTable table, CellRef a, CellRef b) {
  CellRef ra = root_of(table, a);
  CellRef rb = root_of(table, b);
  if (ra == rb) return;
  std::int32_t rank_a = rank_of(table, ra);
  std::int32_t rank_b = rank_of(table, rb);
  if (rank_a < rank_b) {
    set_entry(table, ra, rb);
  } else {
    set_entry(table, rb, ra);
    if (rank_a == rank_b) set_entry(table, ra, ROOT + rank_a + 1);
  }
}

// The pairs of list cells that one loop of joined_walk entered are shown
// equal once the loop has succeeded: the first `count` cells of each spine.
void prove_list_cells(CellRef a, CellRef b, std::int32_t count) {
  for (; count > 0; --count) {
    join(CellTable::QUERY_PROVED, a, b);
    a = deref(tail_of(query_cell(a)));
    b = deref(tail_of(query_cell(b)));
  }
}

// The walk for terms that share subterms or hold cycles. Each pair of
// compounds it enters joins their classes of cells entered together
// (QUERY_JOINED); once the walk below a pair has succeeded, the pair joins
// the classes of cells shown equal (QUERY_PROVED). A pair in one class of
// cells shown equal is equal again: bindings are only added within one
// unification, so comparing it again would bind nothing. A pair in one
// class entered together but not shown equal can only be met by coming
// round a cycle back to a comparison still under way, which would go
// round for ever: it fails, as the plain walk would. Every pair entered
// joins two classes, so it enters fewer pairs than there are compounds.
int joined_walk(CellRef a, CellRef b) {
  CellRef first_a = NO_CELL;
  CellRef first_b = NO_CELL;
  std::int32_t list_cells = 0;  // pairs of list cells this loop entered
  for (;;) {
    a = deref(a);
    b = deref(b);
    const Meeting meeting = meet(a, b);
    if (meeting == Meeting::EQUAL) break;
    if (meeting == Meeting::DIFFERENT) return 0;
    if (in_one_class(CellTable::QUERY_PROVED, a, b)) break;
    if (in_one_class(CellTable::QUERY_JOINED, a, b)) return 0;
    join(CellTable::QUERY_JOINED, a, b);
    const Cell& ca = query_cell(a);
    const Cell& cb = query_cell(b);
    if (meeting == Meeting::LIST_CELLS) {
      if (!joined_walk(head_of(ca), head_of(cb))) return 0;
      if (list_cells++ == 0) {
        first_a = a;
        first_b = b;
      }
      a = tail_of(ca);
      b = tail_of(cb);
      continue;
    }
    if (!unify_arguments(ca, cb, joined_walk)) return 0;
    join(CellTable::QUERY_PROVED, a, b);
    break;
  }
  prove_list_cells(first_a, first_b, list_cells);
  return 1;
}

}  // namespace

int unify(CellRef a, CellRef b) {
  const std::int32_t mark = runtime.query.trail_top;
  std::int32_t children_left = runtime.query.heap_top;
  if (plain_walk(a, b, children_left)) return 1;
  if (children_left < 0) {
    undo_to(mark);
    begin_walk(CellTable::QUERY_JOINED);
    begin_walk(CellTable::QUERY_PROVED);
    if (joined_walk(a, b)) return 1;
  }
  undo_to(mark);
  return 0;
}

int unifiable(CellRef a, CellRef b) {
  push_frame();
  int result = unify(a, b);
  pop_frame();
  return result;
}

}  // namespace prolog
