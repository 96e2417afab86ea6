// An experimental console for prolog_runtime that gathers its output: the
// texts written between two reads are handed to the OS as one write, before
// the next read and at exit. Built only to measure what one write per piece
// of output costs a session (bench/compare.sh); its bytes are the real
// console's, only the number of write() calls differs. It replaces three
// entries of the platform; each hands the gathered bytes over and then does
// what the platform's own entry does.
#include "gathered_console.h"

#include <cstring>

#include "platform.h"

namespace {

// Larger than any answer line; a longer answer is flushed in pieces.
constexpr std::uint32_t GATHER_BYTES = 65536;
char gathered[GATHER_BYTES];
std::uint32_t gathered_length = 0;
os::Handle gathered_to = 0;

void write_through(os::Handle h, const void* data, std::uint32_t length) {
  std::uint32_t written;
  os::DEFAULT_SYSCALLS.write_file(h, data, length, &written);
}

void flush() {
  write_through(gathered_to, gathered, gathered_length);
  gathered_length = 0;
}

bool gathering_write_file(os::Handle h, const void* data, std::uint32_t length,
                          std::uint32_t* written) {
  if (gathered_length + length > GATHER_BYTES) flush();
  gathered_to = h;
  if (length > GATHER_BYTES) {
    write_through(h, data, length);
  } else {
    std::memcpy(gathered + gathered_length, data, length);
    gathered_length += length;
  }
  if (written) *written = length;
  return true;
}

bool flushing_read_file(os::Handle h, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  flush();
  return os::DEFAULT_SYSCALLS.read_file(h, buffer, capacity, got);
}

void flushing_exit_process(std::uint32_t code) {
  flush();
  os::DEFAULT_SYSCALLS.exit_process(code);
}

}  // namespace

void bench::gathered_console::install() {
  os::syscalls.write_file = gathering_write_file;
  os::syscalls.read_file = flushing_read_file;
  os::syscalls.exit_process = flushing_exit_process;
}
