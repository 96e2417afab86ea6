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
        return ca.w1 == cb.w1;
      case TAG_NIL:
        return 1;
      case TAG_CONS:
        if (!unify_within(ca.w2, cb.w2, depth)) return 0;
        a = ca.w3;
        b = cb.w3;
        continue;
      case TAG_STRUCT: {
        if (ca.w1 != cb.w1 || ca.w2 != cb.w2) return 0;
        CellRef la = ca.w3;
        CellRef lb = cb.w3;
        for (std::int32_t i = 0; i < ca.w2; ++i) {
          if (!unify_within(heap[la].w2, heap[lb].w2, depth)) return 0;
          la = heap[la].w3;
          lb = heap[lb].w3;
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
