#include "store_measure.h"

#include "bindings.h"
#include "cell_tables.h"
#include "walk_stack.h"

namespace prolog {

namespace {

// Measure entries: the expanded size of a compound or constant (at most
// TOO_LARGE), or one of these two markers.
constexpr std::int32_t TOO_LARGE = STORE_HEAP_CELLS + 1;
constexpr std::int32_t UNDER_WAY = MAX_ENTRY_VALUE;
constexpr std::int32_t VARIABLE_SEEN = MAX_ENTRY_VALUE - 1;

// A compound being measured: the cells counted so far, and its child still
// to measure after the one under way (a list cell's tail, or a compound's
// next argument link). One frame per compound under way, each a distinct
// cell, since meeting one under way again refuses the term.
struct Measuring {
  CellRef compound;
  std::int32_t cells;
  CellRef next;  // NO_CELL once the last child is under way
  bool is_list;  // its children add no argument links
};

// What measure_leaf answers for a compound met for the first time: it is
// entered.
constexpr std::int32_t ENTER = -2;

// The expanded size of t if it is no compound to enter, or ENTER, or
// UNSTORABLE; counts t in `size` when it is met for the first time.
std::int32_t measure_leaf(CellRef t, const Cell& cell, TermSize& size) {
  const std::int32_t known = entry_of(CellTable::QUERY_JOINED, t);
  switch (cell.tag) {
    case TAG_VAR:
      if (known == NO_ENTRY) {
        set_entry(CellTable::QUERY_JOINED, t, VARIABLE_SEEN);
        if (++size.variables > STORE_VARS) return UNSTORABLE;
      }
      return 0;
    case TAG_ATOM:
    case TAG_INT:
    case TAG_STR:
    case TAG_NIL:
      if (known == NO_ENTRY) {
        set_entry(CellTable::QUERY_JOINED, t, 1);
        ++size.distinct;
      }
      return 1;
    case TAG_STRUCT:
      if (arity_of(cell) == 0) return UNSTORABLE;
      [[fallthrough]];
    case TAG_CONS:
      if (known == UNDER_WAY) return UNSTORABLE;  // the term holds itself
      return known != NO_ENTRY ? known : ENTER;
    default:
      return UNSTORABLE;
  }
}

}  // namespace

TermSize measure_for_store(CellRef t) {
  TermSize size{0, 0, 0};
  WalkStack<Measuring> under_way;
  for (;;) {
    t = deref(t);
    const Cell& cell = query_cell(t);
    std::int32_t cells = measure_leaf(t, cell, size);
    if (cells == UNSTORABLE) return TermSize{UNSTORABLE, 0, 0};
    if (cells == ENTER) {
      set_entry(CellTable::QUERY_JOINED, t, UNDER_WAY);
      if (cell.tag == TAG_CONS) {
        ++size.distinct;
        under_way.push({t, 1, tail_of(cell), true});
        t = head_of(cell);
      } else {
        size.distinct += 1 + arity_of(cell);
        const Cell& first = query_cell(first_link_of(cell));
        under_way.push({t, 1, next_link_of(first), false});
        t = argument_of(first);
      }
      continue;
    }
    // Add the size to the compounds under way; those whose children are
    // all measured are done, and the next child of one that is not is.
    for (;;) {
      if (under_way.empty()) {
        size.expanded = cells;
        return size;
      }
      Measuring& top = under_way.top();
      top.cells += cells + (top.is_list ? 0 : 1);
      if (top.cells > TOO_LARGE) top.cells = TOO_LARGE;
      if (top.next != NO_CELL && top.is_list) {
        t = top.next;
        top.next = NO_CELL;
        break;
      }
      if (top.next != NO_CELL) {
        const Cell& link = query_cell(top.next);
        t = argument_of(link);
        top.next = next_link_of(link);
        break;
      }
      cells = top.cells;
      set_entry(CellTable::QUERY_JOINED, top.compound, cells);
      under_way.pop();
    }
  }
}

}  // namespace prolog
