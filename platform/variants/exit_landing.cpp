#include "exit_landing.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace os::exit_landing {

namespace {

// The landing of the innermost run() still running; each run() keeps the
// one it covers on its own stack and puts it back when it ends.
std::jmp_buf* innermost = nullptr;

}  // namespace

bool run(void (*work)(void* context), void* context) {
  std::jmp_buf landing;
  std::jmp_buf* const outer = innermost;
  bool returned = false;
  if (setjmp(landing) == 0) {
    innermost = &landing;
    work(context);
    returned = true;
  }
  innermost = outer;
  return returned;
}

void land() {
  if (!innermost) {
    std::fputs("an exit with no landing to catch it\n", stderr);
    std::abort();
  }
  std::longjmp(*innermost, 1);
}

}  // namespace os::exit_landing
