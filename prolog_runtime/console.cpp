#include "console.h"

#include <cstring>

#include "arena.h"
#include "checks.h"
#include "platform.h"

namespace prolog {

namespace {

// Ends the text of one read in the input line: every CR and LF at its end
// goes, and a NUL follows.
const char* end_line(std::uint32_t count) {
  char* line = runtime.arena.input_line;
  runtime.console.input_ended = count == 0;
  while (count > 0 && (line[count - 1] == '\r' || line[count - 1] == '\n')) {
    --count;
  }
  line[count] = '\0';
  return line;
}

}  // namespace

void open_console() {
  os::prepare_console();
  runtime.console.output = os::get_std_handle(os::STD_OUTPUT_HANDLE);
  runtime.console.input = os::get_std_handle(os::STD_INPUT_HANDLE);
}

namespace {

// A write that Ctrl-C cut short (terminal.h) leaves the output where its
// last byte left it.
void write_out(const char* text) {
  std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
  std::uint32_t written = 0;
  os::write_file(runtime.console.output, text, length, &written);
  if (written > 0) runtime.console.output_mid_line = text[written - 1] != '\n';
}

}  // namespace

// Once Ctrl-C has stopped the query, the rest of what it would write (the
// pieces of a term, of an answer) is dropped: at a terminal it would land
// after the "^C" that the terminal echoed.
void write_text(const char* text) {
  if (!interrupt_requested) write_out(text);
}

void write_line_alone(const char* text) {
  write_out(runtime.console.output_mid_line ? "\r\n" : "\r");
  write_out(text);
}

const char* read_line() {
  std::uint32_t count = 0;
  os::read_file(runtime.console.input, runtime.arena.input_line, MAX_LINE_LENGTH,
                &count);
  return end_line(count);
}

const char* take_read(const char* bytes, std::uint32_t count) {
  PROLOG_REQUIRE(count <= MAX_LINE_LENGTH);
  std::memcpy(runtime.arena.input_line, bytes, count);
  return end_line(count);
}

// A terminal echoes the line end that the person typed, so the output
// stands at the start of a line after each terminal read.
const char* prompt_and_read_line(const char* prompt) {
  if (!runtime.host.terminal_reader) {
    write_text(prompt);
    return read_line();
  }
  std::uint32_t count = 0;
  runtime.host.terminal_reader(prompt, runtime.arena.input_line,
                                  MAX_LINE_LENGTH, &count);
  runtime.console.output_mid_line = false;
  return end_line(count);
}

bool input_ended() { return runtime.console.input_ended; }

}  // namespace prolog
