#include "console.h"

#include <cstring>

#include "arena.h"
#include "platform.h"

namespace prolog {

void open_console() {
  os::alloc_console();
  runtime.console.output = os::get_std_handle(os::STD_OUTPUT_HANDLE);
  runtime.console.input = os::get_std_handle(os::STD_INPUT_HANDLE);
}

void write_text(const char* text) {
  std::uint32_t written;
  os::write_file(runtime.console.output, text,
                 static_cast<std::uint32_t>(std::strlen(text)), &written);
}

const char* read_line() {
  char* line = runtime.arena.input_line;
  std::uint32_t count = 0;
  os::read_file(runtime.console.input, line, MAX_LINE_LENGTH, &count);
  runtime.console.input_ended = count == 0;
  while (count > 0 && (line[count - 1] == '\r' || line[count - 1] == '\n')) {
    --count;
  }
  line[count] = '\0';
  return line;
}

bool input_ended() { return runtime.console.input_ended; }

}  // namespace prolog
