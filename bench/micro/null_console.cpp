// The console of the benchmarks: standard output goes to /dev/null and
// every write is counted, then made by the platform's own write_file, so
// each piece of output still costs its write() call.
#include <fcntl.h>

#include "null_sink.h"
#include "platform.h"

namespace {

int null_fd = -1;
std::uint64_t writes = 0;

os::Handle null_get_std_handle(std::int32_t which) {
  if (which == os::STD_OUTPUT_HANDLE) return bench::null_sink::fd();
  return os::DEFAULT_SYSCALLS.get_std_handle(which);
}

bool counted_write_file(os::Handle h, const void* data, std::uint32_t length,
                        std::uint32_t* written) {
  ++writes;
  return os::DEFAULT_SYSCALLS.write_file(h, data, length, written);
}

}  // namespace

namespace bench::null_sink {

void install() {
  os::syscalls.get_std_handle = null_get_std_handle;
  os::syscalls.write_file = counted_write_file;
}

int fd() {
  if (null_fd < 0) null_fd = ::open("/dev/null", O_WRONLY);
  return null_fd;
}

std::uint64_t write_count() { return writes; }

}  // namespace bench::null_sink
