// native_session: the web page's session (prolog_runtime/session.h)
// answered by the native build in-process, with the output gathered in
// memory as the page's module hands it to the page: the native reference
// for the module's time per query (bench/web.sh). Prints one line:
//   median_ms=... runs=...
// Usage: native_session SCRIPT RUNS   (SCRIPT: one query a line, no halt)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "capacities.h"
#include "platform.h"
#include "session.h"

namespace {

std::vector<std::string> lines;
int runs = 0;
std::vector<double> times;

// The page gathers the bytes; here they are kept until the next run.
std::string gathered;

bool gather_write_file(os::Handle, const void* data, std::uint32_t length,
                       std::uint32_t* written) {
  gathered.append(static_cast<const char*>(data), length);
  if (written) *written = length;
  return true;
}

// The whole benchmark runs on one solver stack, as the page's module runs
// on its own: a call into the session need not start a thread.
void run_here(std::size_t, void (*body)()) { body(); }

void time_runs() {
  os::syscalls.run_on_stack = run_here;
  for (int run = 0; run <= runs; ++run) {  // run 0 warms up
    gathered.clear();
    auto start = std::chrono::steady_clock::now();
    prolog::start_session();
    for (const std::string& line : lines) {
      prolog::answer_input(line.data(), static_cast<std::uint32_t>(line.size()));
    }
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (run > 0) times.push_back(took.count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: native_session SCRIPT RUNS\n", stderr);
    return 2;
  }
  std::ifstream script(argv[1]);
  for (std::string line; std::getline(script, line);) lines.push_back(line + "\n");
  runs = std::atoi(argv[2]);
  gathered.reserve(1 << 20);
  os::syscalls.write_file = gather_write_file;
  os::run_on_stack(prolog::SOLVER_STACK_BYTES, time_runs);
  std::sort(times.begin(), times.end());
  std::printf("median_ms=%.3f runs=%d\n", times[times.size() / 2], runs);
  return 0;
}
