// The platform entries of the fuzzer:
//  - The console: input is always at its end, and output is copied into a
//    small sink, so the sanitizers check every byte the runtime hands over,
//    and then dropped. Each write is charged to the input's budget. With
//    PROLOG_FUZZ_ECHO set in the environment the output is also echoed to
//    standard error, to watch a replay.
//  - Memory: one static block, handed out again on every request, so that
//    no input maps or leaks anything. Being a global, the block has
//    sanitizer red zones around it like any other.
//  - Exits end the current input, not the fuzzer, by landing back in the
//    fuzz entry. The runtime keeps nothing with a destructor on its stack,
//    so skipping its frames loses nothing.
#include "fuzz_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "capacities.h"
#include "exit_landing.h"
#include "fuzz_input.h"
#include "platform.h"

namespace {

bool echo = false;
char sink[4096];

constexpr std::uint32_t BLOCK_BYTES = prolog::ARENA_SIZE;
alignas(4096) unsigned char block[BLOCK_BYTES];

void read_echo_setting() { echo = std::getenv("PROLOG_FUZZ_ECHO") != nullptr; }

os::Handle same_handle(std::int32_t which) { return which; }

bool sink_write_file(os::Handle, const void* data, std::uint32_t length,
                     std::uint32_t* written) {
  fuzz::input::charge(1);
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

bool ended_read_file(os::Handle, void*, std::uint32_t, std::uint32_t* got) {
  *got = 0;
  return true;
}

void* static_block(std::uint32_t bytes) {
  if (bytes > BLOCK_BYTES) return nullptr;
  std::memset(block, 0, bytes);
  return block;
}

void keep_block(void*, std::uint32_t) {}

void land_on_exit(std::uint32_t code) {
  if (code != 0 && code != 2) {
    std::fprintf(stderr, "exit_process(%u): no exit code of the runtime\n", code);
    std::abort();
  }
  os::exit_landing::land();
}

// The fuzz entry already runs on a stack sized for the solver.
void run_here(std::size_t, void (*body)()) { body(); }

}  // namespace

namespace fuzz::platform {

void install() {
  os::syscalls = os::Syscalls{
      .alloc_console = read_echo_setting,
      .get_std_handle = same_handle,
      .virtual_alloc = static_block,
      .virtual_free = keep_block,
      .write_file = sink_write_file,
      .read_file = ended_read_file,
      .exit_process = land_on_exit,
      .run_on_stack = run_here,
  };
}

}  // namespace fuzz::platform
