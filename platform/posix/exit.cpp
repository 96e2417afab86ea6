// Ending the process on POSIX.
#include "platform.h"

#include <unistd.h>

namespace os {

// _exit, not exit: like ExitProcess it ends every thread at once, and the
// programs keep no buffers that would need flushing.
void exit_process(std::uint32_t code) { ::_exit(static_cast<int>(code)); }

}  // namespace os
