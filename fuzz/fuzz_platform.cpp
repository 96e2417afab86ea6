// The platform entries of the fuzzer:
//  - The console: reads are the input's lines, from the reader the entry
//    installs (with none, the input is at its end); output, the prompts a
//    terminal shows and the notes are copied into a small sink, so the
//    sanitizers check every byte the runtime hands over, and then dropped.
//    Each write is charged to the input's budget. With PROLOG_FUZZ_ECHO
//    set in the environment they are also echoed to standard error, to
//    watch a replay.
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
fuzz::platform::Reader next_read = nullptr;

constexpr std::uint32_t BLOCK_BYTES = prolog::ARENA_SIZE;
alignas(4096) unsigned char block[BLOCK_BYTES];

void read_echo_setting() { echo = std::getenv("PROLOG_FUZZ_ECHO") != nullptr; }

os::Handle same_handle(std::int32_t which) { return which; }

void sink_bytes(const void* data, std::uint32_t length) {
  fuzz::input::charge(1);
  const char* bytes = static_cast<const char*>(data);
  for (std::uint32_t done = 0; done < length; done += sizeof sink) {
    std::uint32_t n = length - done < sizeof sink ? length - done : sizeof sink;
    std::memcpy(sink, bytes + done, n);
    // The copies must happen although nothing reads the sink.
    asm volatile("" : : "r"(sink) : "memory");
  }
  if (echo) std::fwrite(data, 1, length, stderr);
}

bool sink_write_file(os::Handle, const void* data, std::uint32_t length,
                     std::uint32_t* written) {
  sink_bytes(data, length);
  if (written) *written = length;
  return true;
}

std::uint32_t next_piece(char* into, std::uint32_t capacity) {
  return next_read ? next_read(into, capacity) : 0;
}

bool input_read_file(os::Handle, void* buffer, std::uint32_t capacity, std::uint32_t* got) {
  *got = next_piece(static_cast<char*>(buffer), capacity);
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

void install(Reader reader) {
  next_read = reader;
  os::syscalls = os::Syscalls{
      .prepare_console = read_echo_setting,
      .get_std_handle = same_handle,
      .virtual_alloc = static_block,
      .virtual_free = keep_block,
      .write_file = sink_write_file,
      .read_file = input_read_file,
      .exit_process = land_on_exit,
      .run_on_stack = run_here,
  };
}

void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  sink_bytes(prompt, static_cast<std::uint32_t>(std::strlen(prompt)));
  *got = next_piece(static_cast<char*>(buffer), capacity);
}

void write_note(const char* text, std::uint32_t length, bool) {
  sink_bytes(text, length);
  sink_bytes("\n", 1);
}

}  // namespace fuzz::platform
