// Reading a POSIX terminal without a line editor: the terminal's own line
// input, with the prompt written before each read.
#include <cerrno>
#include <unistd.h>

#include "posix_interrupts.h"
#include "posix_readers.h"

namespace os::posix {

// The terminal hands over a whole line at once; Ctrl-C (or Ctrl-\) makes it
// drop the typed line, echoing the key, and the prompt is then shown again
// on a fresh line. Ctrl-D on an empty line ends the input, and the line.
void read_plain_line(const char* prompt, void* buffer, std::uint32_t capacity,
                     std::uint32_t* got) {
  HeldInterrupts held;
  show(prompt);
  ssize_t n;
  for (;;) {
    if (wait_for_key() != 0) {
      show("\r\n");
      show(prompt);
      continue;
    }
    n = ::read(typed_input(), buffer, capacity);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  if (n == 0) show("\r\n");  // the shell's prompt then starts a line of its own
  *got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace os::posix
