// Unification checked against a model: the plain walk along every path,
// nested at most as many levels as the QueryHeap has cells in use (the
// bound at which a walk can only be going round a cycle), run on random
// terms that share subterms and hold cycles. Both must agree on the result
// and on every binding made, in order.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "bindings.h"
#include "runtime_fixture.h"
#include "unify.h"

namespace {

using namespace prolog;

int model_walk(CellRef a, CellRef b, std::int32_t& depth_left);

int model_walk_in(CellRef a, CellRef b, std::int32_t depth) {
  return model_walk(a, b, depth);
}

int model_walk(CellRef a, CellRef b, std::int32_t& depth) {
  for (;;) {
    if (--depth < 0) return 0;
    a = deref(a);
    b = deref(b);
    if (a == b) return 1;
    const Cell& ca = query_cell(a);
    const Cell& cb = query_cell(b);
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
      case TAG_CONS:
        if (!model_walk_in(head_of(ca), head_of(cb), depth)) return 0;
        a = tail_of(ca);
        b = tail_of(cb);
        continue;
      case TAG_STRUCT: {
        if (functor_of(ca) != functor_of(cb) || arity_of(ca) != arity_of(cb)) return 0;
        CellRef la = first_link_of(ca);
        CellRef lb = first_link_of(cb);
        for (std::int32_t i = 0; i < arity_of(ca); ++i) {
          if (!model_walk_in(argument_of(query_cell(la)), argument_of(query_cell(lb)),
                             depth)) {
            return 0;
          }
          la = next_link_of(query_cell(la));
          lb = next_link_of(query_cell(lb));
        }
        return 1;
      }
      default:
        return constant_of(ca) == constant_of(cb);
    }
  }
}

using Bindings = std::vector<std::pair<CellRef, CellRef>>;

// Runs `unifier` on a and b, notes its result and the bindings it made,
// and undoes them again.
template <typename Unifier>
std::pair<int, Bindings> outcome(Unifier unifier, CellRef a, CellRef b) {
  const std::int32_t mark = runtime.query.trail_top;
  int result = unifier(a, b);
  Bindings made;
  for (std::int32_t k = mark; k < runtime.query.trail_top; ++k) {
    CellRef var = runtime.arena.trail[k];
    made.emplace_back(var, binding_of(query_cell(var)));
  }
  undo_to(mark);
  return {result, made};
}

int model_unify(CellRef a, CellRef b) {
  const std::int32_t mark = runtime.query.trail_top;
  if (model_walk_in(a, b, runtime.query.heap_top + 1)) return 1;
  undo_to(mark);
  return 0;
}

class UnifyModelTest : public prolog_test::RuntimeTest {};

// Random cells over a few variables, some of which are then bound to
// compounds (often their own ancestors, making cycles); compounds reuse
// earlier cells freely, so subterms are shared.
TEST_F(UnifyModelTest, AgreesWithThePlainWalkOnRandomTerms) {
  std::mt19937 random(20261213);
  const AtomId f = prolog_test::atom("f");
  const AtomId atoms[2] = {prolog_test::atom("a"), prolog_test::atom("b")};
  int compared = 0;
  int unified = 0;
  // Rounds of one shape only (f/2 over one atom) make equal cycles, which
  // the plain walk cannot settle, far more often.
  for (int round = 0; round < 6000; ++round) {
    const int shapes = round % 2 ? 3 : 1;
    reset_query_state();
    std::vector<CellRef> vars;
    std::vector<CellRef> cells;
    const int var_count = 1 + random() % 4;
    for (int i = 0; i < var_count; ++i) {
      vars.push_back(make_var());
      cells.push_back(vars.back());
    }
    auto any = [&] { return cells[random() % cells.size()]; };
    const int compounds = 2 + random() % 10;
    for (int i = 0; i < 3; ++i) cells.push_back(make_atom(atoms[random() % shapes % 2]));
    for (int i = 0; i < compounds; ++i) {
      switch (random() % shapes) {
        case 0:
          cells.push_back(make_struct(f, 2, make_arg(any(), make_arg(any(), NO_CELL))));
          break;
        case 1:
          cells.push_back(make_struct(f, 1, make_arg(any(), NO_CELL)));
          break;
        default:
          cells.push_back(make_cons(any(), any()));
          break;
      }
    }
    const std::size_t first_compound = var_count + 3;
    auto compound = [&] {
      return cells[first_compound + random() % (cells.size() - first_compound)];
    };
    for (CellRef var : vars) {
      if (random() % 4) query_cell(var).w1 = compound();
    }
    for (int pair = 0; pair < 8; ++pair) {
      CellRef a = random() % 4 ? compound() : any();
      CellRef b = random() % 4 ? compound() : any();
      SCOPED_TRACE(testing::Message() << "round " << round << ", " << a << " = " << b);
      auto expected = outcome(model_unify, a, b);
      auto actual = outcome(unify, a, b);
      EXPECT_EQ(actual.first, expected.first);
      EXPECT_EQ(actual.second, expected.second);
      ++compared;
      unified += expected.first;
    }
  }
  // Both outcomes must be well represented for the comparison to mean much.
  EXPECT_GT(unified, compared / 5);
  EXPECT_LT(unified, compared - compared / 5);
}

}  // namespace
