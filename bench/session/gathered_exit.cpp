// Ending the process for the gathered console: as platform/posix/exit.cpp,
// except that the gathered output is handed over first.
#include <unistd.h>

#include "gathered_console.h"
#include "platform.h"

namespace os {

void exit_process(std::uint32_t code) {
  gathered_console::flush();
  ::_exit(static_cast<int>(code));
}

}  // namespace os
