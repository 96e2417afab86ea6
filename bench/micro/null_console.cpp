// Console streams for benchmarks: one write() to /dev/null per text, as
// the real platform makes one per text to its standard output.
#include <fcntl.h>
#include <unistd.h>

#include "null_sink.h"
#include "platform.h"

namespace {
int null_fd = -1;
std::uint64_t writes = 0;
}  // namespace

namespace null_sink {

int fd() {
  if (null_fd < 0) null_fd = ::open("/dev/null", O_WRONLY);
  return null_fd;
}

std::uint64_t write_count() { return writes; }

}  // namespace null_sink

namespace os {

void alloc_console() {}

Handle get_std_handle(std::int32_t which) {
  return which == STD_OUTPUT_HANDLE ? null_sink::fd() : -1;
}

bool write_file(Handle h, const void* data, std::uint32_t length,
                std::uint32_t* written) {
  ++writes;
  ssize_t n = ::write(static_cast<int>(h), data, length);
  std::uint32_t done = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  if (written) *written = done;
  return done == length;
}

// Benchmarks answer query texts placed in the input line; nothing is read.
bool read_file(Handle, void*, std::uint32_t, std::uint32_t* got) {
  *got = 0;
  return false;
}

}  // namespace os
