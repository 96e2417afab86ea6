#include "exhausted.h"

#include "capacities.h"
#include "platform.h"

namespace prolog {

namespace {

constexpr const char* CAPACITY_NAMES[] = {
#define PROLOG_CAPACITY_NAME(id, name) name,
    PROLOG_EXHAUSTIBLE_CAPACITIES(PROLOG_CAPACITY_NAME)
#undef PROLOG_CAPACITY_NAME
};

void end_process(Capacity) { os::exit_process(FATAL_EXIT_CODE); }

ExhaustedHandler handler = end_process;

}  // namespace

const char* capacity_name(Capacity which) {
  return CAPACITY_NAMES[static_cast<int>(which)];
}

ExhaustedHandler set_exhausted_handler(ExhaustedHandler next) {
  ExhaustedHandler previous = handler;
  handler = next ? next : end_process;
  return previous;
}

void capacity_exhausted(Capacity which) {
  handler(which);
  os::exit_process(FATAL_EXIT_CODE);
}

}  // namespace prolog
