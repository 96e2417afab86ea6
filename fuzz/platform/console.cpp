// The console for the fuzzer: input is always at its end, and output is
// copied into a small sink, so the sanitizers check every byte the runtime
// hands over, and then dropped. Each write is charged to the input's
// budget. With PROLOG_FUZZ_ECHO set in the environment the output is also
// echoed to standard error, to watch a replay.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "platform.h"

namespace {

bool echo = false;
char sink[4096];

}  // namespace

namespace os {

void alloc_console() { echo = std::getenv("PROLOG_FUZZ_ECHO") != nullptr; }

Handle get_std_handle(std::int32_t which) { return which; }

bool write_file(Handle, const void* data, std::uint32_t length,
                std::uint32_t* written) {
  fuzz_input::charge(1);
  const char* bytes = static_cast<const char*>(data);
  for (std::uint32_t done = 0; done < length; done += sizeof sink) {
    std::uint32_t n = length - done < sizeof sink ? length - done : sizeof sink;
    std::memcpy(sink, bytes + done, n);
    // The copies must happen although nothing reads the sink.
    asm volatile("" : : "r"(sink) : "memory");
  }
  if (echo) std::fwrite(data, 1, length, stderr);
  if (written) *written = length;
  return true;
}

bool read_file(Handle, void*, std::uint32_t, std::uint32_t* got) {
  *got = 0;
  return true;
}

}  // namespace os
