// The terminal's lines on POSIX systems: read through libedit where it
// loads, otherwise through the terminal's own line input (posix_readers.h).
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "posix_readers.h"
#include "terminal.h"

namespace os {

namespace {

using LineReader = void (*)(const char* prompt, void* buffer, std::uint32_t capacity,
                            std::uint32_t* got);

LineReader line_reader = posix::read_plain_line;

}  // namespace

void open_line_editor(std::uint32_t longest_line) {
  if (posix::open_edited_input(longest_line)) line_reader = posix::read_edited_line;
}

void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  line_reader(prompt, buffer, capacity, got);
}

// True when the standard output and the standard error are one file, as
// when both are the terminal.
bool errors_share_output() {
  struct stat output {}, errors {};
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(STDERR_FILENO, &errors) == 0 &&
         output.st_dev == errors.st_dev && output.st_ino == errors.st_ino;
}

// A terminal turns each LF into CR LF, as it does for the other lines this
// program writes to the standard error.
void show_note(const char* text, std::uint32_t length, bool output_mid_line) {
  std::uint32_t written;
  if (output_mid_line && errors_share_output()) write_file(STDERR_FILENO, "\n", 1, &written);
  write_file(STDERR_FILENO, text, length, &written);
  write_file(STDERR_FILENO, "\n", 1, &written);
}

namespace posix {

void show(const char* text) { show_bytes(text, static_cast<std::uint32_t>(std::strlen(text))); }

void show_bytes(const char* bytes, std::uint32_t length) {
  std::uint32_t written;
  write_file(get_std_handle(STD_OUTPUT_HANDLE), bytes, length, &written);
}

}  // namespace posix

}  // namespace os
