// Console streams on POSIX: the standard file descriptors stand in for the
// console handles, and a write loops until the kernel took every byte.
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace os {

// There is no console to create. What matters here is that a closed reader
// on standard output must cost text, not the process, so SIGPIPE is ignored
// and the failed write is reported as EPIPE instead.
void alloc_console() { std::signal(SIGPIPE, SIG_IGN); }

Handle get_std_handle(std::int32_t which) {
  if (which == STD_INPUT_HANDLE) return STDIN_FILENO;
  if (which == STD_OUTPUT_HANDLE) return STDOUT_FILENO;
  return -1;
}

bool write_file(Handle h, const void* data, std::uint32_t length,
                std::uint32_t* written) {
  const char* bytes = static_cast<const char*>(data);
  std::uint32_t done = 0;
  while (done < length) {
    ssize_t n = ::write(static_cast<int>(h), bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::uint32_t>(n);
  }
  if (written) *written = done;
  return done == length;
}

bool read_file(Handle h, void* buffer, std::uint32_t capacity,
               std::uint32_t* got) {
  ssize_t n;
  do {
    n = ::read(static_cast<int>(h), buffer, capacity);
  } while (n < 0 && errno == EINTR);
  *got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  return n >= 0;
}

}  // namespace os
