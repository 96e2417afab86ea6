// Reading a typical query line into a GoalChain.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_runtime.h"

namespace {

constexpr const char* QUERY_TEXT =
    "parent(john, X), ancestor(X, Y), Y \\= anna, write([X, Y]), nl.";

// Each iteration empties the per-query state and rereads the same placed line, so every read
// starts alike; bytes processed are the text's length per iteration.
void BM_read_query(benchmark::State& state) {
  bench::fresh_runtime();
  bench::place_text(QUERY_TEXT);
  for (auto _ : state) benchmark::DoNotOptimize(bench::read_placed());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::strlen(QUERY_TEXT)));
}
BENCHMARK(BM_read_query);

}  // namespace
