// The terminal's lines on POSIX systems: read through libedit where it
// loads, otherwise through the terminal's own line input (posix_readers.h).
#include <cstring>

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

namespace posix {

void show(const char* text) {
  std::uint32_t written;
  write_file(get_std_handle(STD_OUTPUT_HANDLE), text,
             static_cast<std::uint32_t>(std::strlen(text)), &written);
}

}  // namespace posix

}  // namespace os
