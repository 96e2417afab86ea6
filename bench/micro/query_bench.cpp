// Whole query lines answered in-process with output to /dev/null, and the
// floor that unbuffered output imposes on them: a bare loop of as many
// write() calls as the answer makes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "bench_runtime.h"
#include "null_sink.h"
#include "repl.h"

namespace {

constexpr const char* ANCESTOR_QUERY = "ancestor(X, Y).";

// The writes one answer to the placed text makes.
std::uint64_t writes_of_one_answer() {
  std::uint64_t before = bench::null_sink::write_count();
  prolog::answer_query_line();
  return bench::null_sink::write_count() - before;
}

void time_answers(benchmark::State& state) {
  std::uint64_t writes = writes_of_one_answer();
  for (auto _ : state) prolog::answer_query_line();
  state.counters["writes"] = static_cast<double>(writes);
}

void BM_query_ancestor(benchmark::State& state) {
  bench::fresh_runtime();
  bench::place_text(ANCESTOR_QUERY);
  time_answers(state);
}
BENCHMARK(BM_query_ancestor);

void BM_write_floor_of_ancestor(benchmark::State& state) {
  bench::fresh_runtime();
  bench::place_text(ANCESTOR_QUERY);
  std::uint64_t writes = writes_of_one_answer();
  const int fd = bench::null_sink::fd();
  for (auto _ : state) {
    for (std::uint64_t k = 0; k < writes; ++k) {
      benchmark::DoNotOptimize(::write(fd, "X = ", 4));
    }
  }
  state.counters["writes"] = static_cast<double>(writes);
}
BENCHMARK(BM_write_floor_of_ancestor);

// One lookup by first argument among 500 asserted facts, as the scripted
// session makes: every fact of the key is renamed and unified in turn.
void BM_query_lookup_among_500_facts(benchmark::State& state) {
  bench::fresh_runtime();
  char text[64];
  for (int k = 1; k <= 500; ++k) {
    std::snprintf(text, sizeof text, "assert(item(%d, %d)).", k, k * 7 % 1000);
    bench::place_text(text);
    prolog::answer_query_line();
  }
  bench::place_text("item(250, V).");
  time_answers(state);
}
BENCHMARK(BM_query_lookup_among_500_facts);

}  // namespace
