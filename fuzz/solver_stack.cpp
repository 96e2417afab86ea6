/*
 * Raises the soft stack limit to the solver's size and then runs the fuzzer's own binary again in
 * place, so its main thread starts with that stack.
 */
#include "solver_stack.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "capacities.h"

namespace fuzz::stack {

void ensure_solver_stack(char** argv) {
  const rlim_t SOLVER_STACK_BYTES = prolog::SOLVER_STACK_BYTES;
  rlimit limit;
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= SOLVER_STACK_BYTES) return;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < SOLVER_STACK_BYTES) {
    std::fputs("the stack limit cannot be raised to the solver's 256 MiB\n", stderr);
    std::abort();
  }
  limit.rlim_cur = SOLVER_STACK_BYTES;
  if (setrlimit(RLIMIT_STACK, &limit) != 0) {
    std::perror("setrlimit");
    std::abort();
  }
  // The new limit only applies to a main thread started after it; the restarted process finds the
  // limit met and returns early.
  execv("/proc/self/exe", argv);
  std::perror("execv");
  std::abort();
}

}  // namespace fuzz::stack
