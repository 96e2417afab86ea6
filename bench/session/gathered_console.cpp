#include "gathered_console.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform.h"

namespace {

// Larger than any answer line; a longer answer is flushed in pieces.
constexpr std::uint32_t GATHER_BYTES = 65536;
char gathered[GATHER_BYTES];
std::uint32_t gathered_length = 0;

void write_fully(const char* bytes, std::uint32_t length) {
  std::uint32_t done = 0;
  while (done < length) {
    ssize_t n = ::write(STDOUT_FILENO, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::uint32_t>(n);
  }
}

}  // namespace

namespace gathered_console {

void flush() {
  write_fully(gathered, gathered_length);
  gathered_length = 0;
}

}  // namespace gathered_console

namespace os {

void alloc_console() { std::signal(SIGPIPE, SIG_IGN); }

Handle get_std_handle(std::int32_t which) {
  if (which == STD_INPUT_HANDLE) return STDIN_FILENO;
  if (which == STD_OUTPUT_HANDLE) return STDOUT_FILENO;
  return -1;
}

bool write_file(Handle, const void* data, std::uint32_t length,
                std::uint32_t* written) {
  if (gathered_length + length > GATHER_BYTES) gathered_console::flush();
  if (length > GATHER_BYTES) {
    write_fully(static_cast<const char*>(data), length);
  } else {
    std::memcpy(gathered + gathered_length, data, length);
    gathered_length += length;
  }
  if (written) *written = length;
  return true;
}

bool read_file(Handle h, void* buffer, std::uint32_t capacity,
               std::uint32_t* got) {
  gathered_console::flush();
  ssize_t n;
  do {
    n = ::read(static_cast<int>(h), buffer, capacity);
  } while (n < 0 && errno == EINTR);
  *got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  return n >= 0;
}

}  // namespace os
