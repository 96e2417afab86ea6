#include "platform.h"

namespace os {

// The entry in use first: a harness's entry lands somewhere of its own and
// does not return. One that does return (a test that only records the
// code) is followed by the platform's own, which ends the process.
void exit_process(std::uint32_t code) {
  syscalls.exit_process(code);
  DEFAULT_SYSCALLS.exit_process(code);
  __builtin_unreachable();
}

}  // namespace os
