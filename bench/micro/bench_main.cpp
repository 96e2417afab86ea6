// The micro-benchmarks' main: Google Benchmark's own, run on the null
// console (null_sink.h).
#include <benchmark/benchmark.h>

#include "null_sink.h"

int main(int argc, char** argv) {
  bench::null_sink::install();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
