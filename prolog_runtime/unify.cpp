#include "unify.h"

#include "bindings.h"
#include "term_memo.h"

namespace prolog {

namespace {

// A plain walk (`remember` false) is the bounded tree walk; the remembering
// one does the same but does not walk a pair it has proved again.
template <bool remember>
int unify_within(CellRef a, CellRef b, std::int32_t depth);

// True when the plain walk must give up on entering `children` more, or
// when the remembering walk has proved the pair already (else it joins
// *open, the pairs this level proves on success). Two terms that share no
// subterm have fewer children of compounds than the QueryHeap has cells,
// so entering more means shared subterms: the plain walk then gives up,
// and the call starts again remembering each pair it proves equal.
template <bool remember>
inline bool cut_short(CellRef a, CellRef b, std::int32_t children,
                      std::int32_t depth, std::int32_t* open) {
  if constexpr (remember) {
    return pair_memo_enter(a, b, depth, open);
  } else {
    return (runtime.query.unify_children_left -= children) < 0;
  }
}

// Walks a and b, descending at most `depth` levels. Heads and arguments
// recurse; a list's tail is followed in the loop, so long lists cost no
// native stack. Bindings of a failure are undone by the outermost caller.
// A plain walk that gives up answers 0, and unify_children_left tells why.
template <bool remember>
int walk(CellRef a, CellRef b, std::int32_t depth, std::int32_t* open) {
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
        if (cut_short<remember>(a, b, 2, depth, open)) return remember;
        if (!unify_within<remember>(head_of(ca), head_of(cb), depth)) return 0;
        a = tail_of(ca);
        b = tail_of(cb);
        continue;
      case TAG_STRUCT: {
        if (functor_of(ca) != functor_of(cb) || arity_of(ca) != arity_of(cb)) {
          return 0;
        }
        const std::int32_t arity = arity_of(ca);
        if (cut_short<remember>(a, b, arity, depth, open)) return remember;
        CellRef la = first_link_of(ca);
        CellRef lb = first_link_of(cb);
        for (std::int32_t i = 0; i < arity; ++i) {
          if (!unify_within<remember>(argument_of(heap[la]), argument_of(heap[lb]),
                                      depth)) {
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

// A pair proved in a remembering walk stays proved: within one call
// bindings are only added, and a walk of a proved pair meets only cells
// that are the same or equal, binds nothing and needs no more levels than
// its first walk did. So the results are those of the plain walk.
template <bool remember>
int unify_within(CellRef a, CellRef b, std::int32_t depth) {
  if constexpr (remember) {
    std::int32_t open = NO_OPEN_PAIRS;
    if (!walk<true>(a, b, depth, &open)) return 0;
    pair_memo_prove(open);
    return 1;
  } else {
    return walk<false>(a, b, depth, nullptr);
  }
}

}  // namespace

int unify(CellRef a, CellRef b) {
  std::int32_t mark = runtime.query.trail_top;
  runtime.query.unify_children_left = runtime.query.heap_top;
  if (unify_within<false>(a, b, runtime.query.heap_top + 1)) return 1;
  if (runtime.query.unify_children_left < 0) {
    undo_to(mark);
    pair_memo_begin();
    if (unify_within<true>(a, b, runtime.query.heap_top + 1)) return 1;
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
