// Writing terms to the null sink: one write() per piece of output, so the
// `writes` counter says how many system calls one term costs.
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "null_sink.h"
#include "solver.h"
#include "writer.h"

namespace {

using namespace prolog;

void time_writes(benchmark::State& state, CellRef t) {
  std::uint64_t before = bench::null_sink::write_count();
  for (auto _ : state) write_term(t);
  state.counters["writes"] = benchmark::Counter(
      static_cast<double>(bench::null_sink::write_count() - before),
      benchmark::Counter::kAvgIterations);
}

void BM_write_term_compound(benchmark::State& state) {
  bench::fresh_runtime();
  CellRef goal = bench::read_goal(
      "w(f(a, [1, 2, 3, 4, 5], g(\"s\", -42), [b | c], 'Quoted atom')).");
  time_writes(state, get_arg(goal, 0));
}
BENCHMARK(BM_write_term_compound);

void BM_write_term_list_100(benchmark::State& state) {
  bench::fresh_runtime();
  time_writes(state, bench::int_list(100));
}
BENCHMARK(BM_write_term_list_100);

}  // namespace
