#include "fuzz_input.h"

#include "exit_landing.h"

namespace fuzz::input {

namespace {

// About 1 ms of work in the sanitizer build (a unit is one piece of text
// written, or a cell taken or 1/16 of an alternative tried, each some 40
// ns): inputs that spend it all cost little more than the rest, so the
// kept corpus replays at over 2 000 executions/s on one core
// (prolog_fuzz_speed), while a query still runs a thousand alternatives
// and writes thousands of pieces before it is cut off.
constexpr std::int64_t BUDGET_UNITS = 25'000;

std::int64_t budget = 0;

}  // namespace

void start() { budget = BUDGET_UNITS; }

void charge(std::uint32_t units) {
  budget -= units;
  if (budget < 0) os::exit_landing::land();
}

}  // namespace fuzz::input
