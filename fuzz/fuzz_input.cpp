#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz_input {

namespace {

// 50 to 150 ms of work in the sanitizer build, by what it is spent on: far
// inside the one second after which libFuzzer calls an input a hang, and
// short enough that the inputs cut off do not slow the fuzzing much.
constexpr std::int64_t BUDGET_UNITS = 3'000'000;

std::jmp_buf* armed = nullptr;
std::int64_t budget = 0;

}  // namespace

void start(std::jmp_buf* landing) {
  armed = landing;
  budget = BUDGET_UNITS;
}

void finish() { armed = nullptr; }

void land() {
  if (!armed) {
    std::fputs("an input ended while none was running\n", stderr);
    std::abort();
  }
  std::jmp_buf* landing = armed;
  armed = nullptr;
  std::longjmp(*landing, 1);
}

void charge(std::uint32_t units) {
  budget -= units;
  if (budget < 0) land();
}

}  // namespace fuzz_input
