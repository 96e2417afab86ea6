// Renaming a stored fact into the QueryHeap, done for every asserted fact
// of the right key that a call tries.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench_runtime.h"
#include "clause_store.h"
#include "solver.h"
#include "term_copy.h"

namespace {

using namespace prolog;

void BM_rename_from_store(benchmark::State& state) {
  bench::fresh_runtime();
  CellRef goal = bench::read_goal("assert(item(f(X, Y), [1, 2, 3], g(a, Z))).");
  if (!assert_fact(get_arg(goal, 0))) std::abort();
  CellRef stored = runtime.arena.clause_table[0].term;
  const std::int32_t mark = runtime.query.heap_top;
  for (auto _ : state) {
    runtime.query.heap_top = mark;
    benchmark::DoNotOptimize(rename_from_store(stored));
  }
  state.counters["cells"] = runtime.run.store_top;
}
BENCHMARK(BM_rename_from_store);

}  // namespace
