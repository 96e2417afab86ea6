// Unification, which every call and every comparison goes through.
#include <benchmark/benchmark.h>

#include "atoms.h"
#include "bench_runtime.h"
#include "bindings.h"
#include "solver.h"
#include "unify.h"

namespace {

using namespace prolog;

constexpr int LIST_LENGTH = 100;

// Two equal ground lists: a walk of both with no binding.
void BM_unify_ground_lists(benchmark::State& state) {
  bench::fresh_runtime();
  CellRef a = bench::int_list(LIST_LENGTH);
  CellRef b = bench::int_list(LIST_LENGTH);
  for (auto _ : state) benchmark::DoNotOptimize(unify(a, b));
}
BENCHMARK(BM_unify_ground_lists);

// A ground list against one of fresh variables: 100 bindings trailed and
// undone, as when an alternative that bound them is left.
void BM_unify_list_with_variables(benchmark::State& state) {
  bench::fresh_runtime();
  CellRef a = bench::int_list(LIST_LENGTH);
  CellRef b = bench::var_list(LIST_LENGTH);
  for (auto _ : state) {
    push_frame();
    benchmark::DoNotOptimize(unify(a, b));
    pop_frame();
  }
}
BENCHMARK(BM_unify_list_with_variables);

// Two nested compounds with variables on both sides.
void BM_unify_compound(benchmark::State& state) {
  bench::fresh_runtime();
  CellRef goal = bench::read_goal(
      "u(f(a, g(X, [1, 2, 3]), h(Y, 42), Z), "
      "f(W, g(b, [1, 2, 3]), h(c, 42), k(1))).");
  CellRef a = get_arg(goal, 0);
  CellRef b = get_arg(goal, 1);
  for (auto _ : state) {
    push_frame();
    benchmark::DoNotOptimize(unify(a, b));
    pop_frame();
  }
}
BENCHMARK(BM_unify_compound);

// f(S, ..., S) nested `depth` times around the atom a: arity^depth paths
// through depth + 1 compounds.
CellRef shared_term(int arity, int depth) {
  CellRef term = make_atom(ATOM_TRUE);
  for (int level = 0; level < depth; ++level) {
    CellRef chain = NO_CELL;
    for (int i = 0; i < arity; ++i) chain = make_arg(term, chain);
    term = make_struct(ATOM_TRUE, arity, chain);
  }
  return term;
}

// Two equal terms that share a subterm at every level (8^12 paths, as the
// arguments say): the cost is per distinct pair of compounds.
void BM_unify_shared_terms(benchmark::State& state) {
  bench::fresh_runtime();
  const int arity = static_cast<int>(state.range(0));
  const int depth = static_cast<int>(state.range(1));
  CellRef a = shared_term(arity, depth);
  CellRef b = shared_term(arity, depth);
  for (auto _ : state) benchmark::DoNotOptimize(unifiable(a, b));
}
BENCHMARK(BM_unify_shared_terms)->Args({8, 12})->Args({64, 6});

}  // namespace
