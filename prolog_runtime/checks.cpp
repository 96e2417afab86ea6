/*
 * Reports a failed precondition on stderr with its file, line and condition text, then aborts.
 */
#include "checks.h"

#if defined(PROLOG_CHECKS)

#include <cstdio>
#include <cstdlib>

namespace prolog {

void check_failed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: REQUIRES failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace prolog

#endif
