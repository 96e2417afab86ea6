#include "unify.h"

#include "bindings.h"

namespace prolog {

namespace {

// Unifies a and b, descending at most `depth` levels. Heads and arguments
// recurse; a list's tail is followed in the loop, so long lists cost no
// native stack. Bindings of a failure are undone by the outermost caller.
int unify_within(CellRef a, CellRef b, std::int32_t depth) {
  Cell* heap = runtime.arena.query_heap;
  for (;;) {
    if (--depth < 0) return 0;
    a = deref(a);
    b = deref(b);
    if (a == b) return 1;
    const Cell& ca = heap[a];
    const Cell& cb = heap[b];
    if (ca.tag == TAG_VAR) {
      bind(a, b);
      return 1;
    }
    if (cb.tag == TAG_VAR) {
      bind(b, a);
      return 1;
    }
    if (ca.tag != cb.tag) return 0;
    switch (ca.tag) {
      case TAG_ATOM:
      case TAG_INT:
      case TAG_STR:
        return constant_of(ca) == constant_of(cb);
      case TAG_NIL:
        return 1;
      case TAG_CONS:
        if (!unify_within(head_of(ca), head_of(cb), depth)) return 0;
        a = tail_of(ca);
        b = tail_of(cb);
        continue;
      case TAG_STRUCT: {
        if (functor_of(ca) != functor_of(cb) || arity_of(ca) != arity_of(cb)) {
          return 0;
        }
        CellRef la = first_link_of(ca);
        CellRef lb = first_link_of(cb);
        for (std::int32_t i = 0; i < arity_of(ca); ++i) {
          if (!unify_within(argument_of(heap[la]), argument_of(heap[lb]), depth)) {
            return 0;
          }
          la = next_link_of(heap[la]);
          lb = next_link_of(heap[lb]);
        }
        return 1;
      }
      default:
        return 0;
    }
  }
}

}  // namespace

int unify(CellRef a, CellRef b) {
  std::int32_t mark = runtime.query.trail_top;
  if (unify_within(a, b, runtime.query.heap_top + 1)) return 1;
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
