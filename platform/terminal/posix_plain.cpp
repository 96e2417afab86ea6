// Reading a POSIX terminal where the build has no line editor: the
// terminal's own line input, with the prompt written before each read.
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "posix_interrupts.h"
#include "terminal.h"

namespace os {

namespace {

void write_all(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t n = ::write(STDOUT_FILENO, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

}  // namespace

void open_line_editor() {}

// The terminal hands over a whole line at once; Ctrl-C makes it drop the
// typed line, and the prompt is then shown again on a fresh line.
void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  posix::HeldInterrupts held;
  write_all(prompt);
  ssize_t n;
  for (;;) {
    if (!posix::wait_for_key()) {
      write_all("\r\n");
      write_all(prompt);
      continue;
    }
    n = ::read(posix::typed_input(), buffer, capacity);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  *got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace os
