#include "fuzz_input.h"

#include "exit_landing.h"
#include "runtime.h"

namespace fuzz::input {

namespace {

// About 1 ms of work in the sanitizer build (a unit is one piece of text
// written, or a cell taken or 1/16 of an alternative tried, each some 40
// ns): inputs that spend it all cost little more than the rest, so the
// kept corpus replays at over 2 000 executions/s on one core
// (prolog_fuzz_speed), while a query still runs a thousand alternatives
// and writes thousands of pieces before it is cut off.
constexpr std::int64_t BUDGET_UNITS = 25'000;
// What is left for the rest of an input once its query was stopped: the
// stop itself, and a few lines after it.
constexpr std::int64_t AFTER_STOP_UNITS = 5'000;

std::int64_t budget = 0;
bool stop_left = false;

}  // namespace

void start(bool at_terminal) {
  budget = BUDGET_UNITS;
  stop_left = at_terminal;
}

void charge(std::uint32_t units) {
  budget -= units;
  if (budget >= 0) return;
  if (!stop_left) os::exit_landing::land();
  stop_left = false;
  prolog::interrupt_requested = 1;
  budget = AFTER_STOP_UNITS;
}

}  // namespace fuzz::input
