/*
 * Names each exhaustible Capacity from the same X-macro list that builds the enum, and ends the
 * run once any host handler has been told which capacity ran out.
 */
#include "exhausted.h"

#include "capacities.h"
#include "runtime.h"

namespace prolog {

namespace {

constexpr const char* CAPACITY_NAMES[] = {
#define PROLOG_CAPACITY_NAME(id, name) name,
    PROLOG_EXHAUSTIBLE_CAPACITIES(PROLOG_CAPACITY_NAME)
#undef PROLOG_CAPACITY_NAME
};

}  // namespace

const char* capacity_name(Capacity which) {
  return CAPACITY_NAMES[static_cast<int>(which)];
}

void capacity_exhausted(Capacity which) {
  if (runtime.host.exhausted) runtime.host.exhausted(which);
  end_run(FATAL_EXIT_CODE);
}

}  // namespace prolog
