#include "unify.h"

#include "bindings.h"
#include "cell_tables.h"
#include "walk_stack.h"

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

// The first walk compares along every path, as cheaply as it can. It may
// enter `children_left` more children of compounds: two terms that share no
// compound and hold no cycle have fewer than the QueryHeap has cells, so
// entering more means shared subterms or a cycle, and it gives up (answers
// 0 with children_left below 0). Pairs are compared depth first, a
// compound's arguments in order and a list's head before its tail, each
// met as soon as its compound or list is entered; a pair of compounds or
// lists below waits on the walk stack for those before it (a frame for
// each pair entered, so at most as many as the cells in use), a pair equal
// at once does not.
struct PlainPending {
  CellRef a;  // the next argument links, or the tails of two lists
  CellRef b;
  bool tails;
};

bool plain_walk(CellRef a, CellRef b, std::int32_t& children_left) {
  WalkStack<PlainPending> pending;
  // The argument links still to compare of the pair of compounds entered
  // last, kept here rather than on the stack until a pair below is entered.
  CellRef link_a = NO_CELL;
  CellRef link_b = NO_CELL;
  a = deref(a);
  b = deref(b);
  Meeting meeting = meet(a, b);
  for (;;) {
    // The pair (a, b), met.
    while (meeting == Meeting::LIST_CELLS) {
      if ((children_left -= 2) < 0) return false;
      const Cell& ca = query_cell(a);
      const Cell& cb = query_cell(b);
      const CellRef head_a = deref(head_of(ca));
      const CellRef head_b = deref(head_of(cb));
      const Meeting heads = meet(head_a, head_b);
      if (heads == Meeting::DIFFERENT) return false;
      if (heads == Meeting::EQUAL) {
        a = deref(tail_of(ca));
        b = deref(tail_of(cb));
        meeting = meet(a, b);
        continue;
      }
      if (link_a != NO_CELL) pending.push({link_a, link_b, false});
      link_a = NO_CELL;
      pending.push({tail_of(ca), tail_of(cb), true});
      a = head_a;
      b = head_b;
      meeting = heads;
    }
    if (meeting == Meeting::DIFFERENT) return false;
    if (meeting == Meeting::COMPOUNDS) {
      const Cell& ca = query_cell(a);
      if ((children_left -= arity_of(ca)) < 0) return false;
      if (link_a != NO_CELL) pending.push({link_a, link_b, false});
      link_a = first_link_of(ca);
      link_b = first_link_of(query_cell(b));
    }
    // The next pair to meet: the next argument pair that is not equal at
    // once, or a pair of tails.
    for (;;) {
      if (link_a != NO_CELL) {
        const Cell& arg_a = query_cell(link_a);
        const Cell& arg_b = query_cell(link_b);
        a = deref(argument_of(arg_a));
        b = deref(argument_of(arg_b));
        link_a = next_link_of(arg_a);
        link_b = next_link_of(arg_b);
        meeting = meet(a, b);
        if (meeting == Meeting::DIFFERENT) return false;
        if (meeting == Meeting::EQUAL) continue;
        break;
      }
      if (pending.empty()) return true;
      const PlainPending next = pending.top();
      pending.pop();
      if (next.tails) {
        a = deref(next.a);
        b = deref(next.b);
        meeting = meet(a, b);
        break;
      }
      link_a = next.a;
      link_b = next.b;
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
//
// One comparison follows a list's spine in a loop and proves the pairs of
// list cells it entered once the spine's end is equal; a head, and each
// argument of the compound a spine may end in, is a comparison of its
// own. The comparison under way is held apart; each one it waits on keeps
// a frame on the walk stack, so at most one for each pair entered.
enum class Awaiting : std::int32_t { HEAD, ARGUMENTS };

struct Comparison {
  CellRef first_a;          // the first pair of list cells the loop entered
  CellRef first_b;
  std::int32_t list_cells;  // pairs of list cells the loop entered
  Awaiting awaiting;        // what of the pair entered last is compared
  CellRef a;                // the pair entered last
  CellRef b;
  CellRef link_a;           // the next argument links of a pair of compounds
  CellRef link_b;
};

constexpr Comparison NEW_COMPARISON = {NO_CELL, NO_CELL, 0, Awaiting::HEAD,
                                       NO_CELL, NO_CELL, NO_CELL, NO_CELL};

// What meeting a pair came to: it differs, it is equal (equal cells, or a
// pair already shown equal), or it was entered (joined), a pair of list
// cells or of compounds whose children are to be compared.
enum class Met : std::int32_t { DIFFERENT, EQUAL, LIST_CELLS, COMPOUNDS };

Met enter(CellRef& a, CellRef& b) {
  a = deref(a);
  b = deref(b);
  const Meeting meeting = meet(a, b);
  if (meeting == Meeting::DIFFERENT) return Met::DIFFERENT;
  if (meeting == Meeting::EQUAL || in_one_class(CellTable::QUERY_PROVED, a, b)) return Met::EQUAL;
  if (in_one_class(CellTable::QUERY_JOINED, a, b)) return Met::DIFFERENT;
  join(CellTable::QUERY_JOINED, a, b);
  return meeting == Meeting::LIST_CELLS ? Met::LIST_CELLS : Met::COMPOUNDS;
}

// The loop of `loop` goes on past the list cells it entered last, whose
// head is equal: to the tails.
void next_list_cells(Comparison& loop, CellRef& a, CellRef& b) {
  if (loop.list_cells++ == 0) {
    loop.first_a = loop.a;
    loop.first_b = loop.b;
  }
  a = tail_of(query_cell(loop.a));
  b = tail_of(query_cell(loop.b));
}

bool joined_walk(CellRef a, CellRef b) {
  WalkStack<Comparison> waiting;
  Comparison loop = NEW_COMPARISON;
  Met met = enter(a, b);
  for (;;) {
    // The pair (a, b) met in the loop of the comparison under way.
    if (met == Met::DIFFERENT) return false;
    if (met == Met::LIST_CELLS) {
      loop.a = a;
      loop.b = b;
      a = head_of(query_cell(loop.a));
      b = head_of(query_cell(loop.b));
      const Met head = enter(a, b);
      if (head == Met::EQUAL) {
        next_list_cells(loop, a, b);
        met = enter(a, b);
        continue;
      }
      if (head != Met::DIFFERENT) {
        loop.awaiting = Awaiting::HEAD;
        waiting.push(loop);
        loop = NEW_COMPARISON;
      }
      met = head;
      continue;
    }
    if (met == Met::COMPOUNDS) {
      loop.a = a;
      loop.b = b;
      loop.link_a = first_link_of(query_cell(a));
      loop.link_b = first_link_of(query_cell(b));
      loop.awaiting = Awaiting::ARGUMENTS;
    }
    // Go on with the comparison under way, and those it ends, until a
    // pair is entered below one.
    for (bool entered = false; !entered;) {
      if (met == Met::COMPOUNDS) {
        CellRef link_a = loop.link_a;
        CellRef link_b = loop.link_b;
        while (link_a != NO_CELL && !entered) {
          const Cell& arg_a = query_cell(link_a);
          const Cell& arg_b = query_cell(link_b);
          a = argument_of(arg_a);
          b = argument_of(arg_b);
          link_a = next_link_of(arg_a);
          link_b = next_link_of(arg_b);
          met = enter(a, b);
          if (met == Met::DIFFERENT) return false;
          entered = met != Met::EQUAL;
        }
        if (entered) {
          loop.link_a = link_a;
          loop.link_b = link_b;
          waiting.push(loop);
          loop = NEW_COMPARISON;
          break;
        }
        // Every argument is equal: so is the pair, and the loop ends.
        join(CellTable::QUERY_PROVED, loop.a, loop.b);
      }
      prove_list_cells(loop.first_a, loop.first_b, loop.list_cells);
      if (waiting.empty()) return true;
      loop = waiting.top();
      waiting.pop();
      if (loop.awaiting == Awaiting::ARGUMENTS) {
        met = Met::COMPOUNDS;
        continue;
      }
      next_list_cells(loop, a, b);
      met = enter(a, b);
      entered = true;
    }
  }
}

}  // namespace

bool unify(CellRef a, CellRef b) {
  const std::int32_t mark = runtime.query.trail_top;
  std::int32_t children_left = runtime.query.heap_top;
  if (plain_walk(a, b, children_left)) return true;
  if (children_left < 0) {
    undo_to(mark);
    begin_walk(CellTable::QUERY_JOINED);
    begin_walk(CellTable::QUERY_PROVED);
    if (joined_walk(a, b)) return true;
  }
  undo_to(mark);
  return false;
}

bool unifiable(CellRef a, CellRef b) {
  push_frame();
  bool result = unify(a, b);
  pop_frame();
  return result;
}

}  // namespace prolog
