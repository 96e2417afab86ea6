#include "command_line.h"

#include <cstdint>
#include <initializer_list>

#include "platform.h"

#ifndef PROJECT_VERSION
#error "PROJECT_VERSION must be the project's version"
#endif

namespace os {

namespace {

#if defined(_WIN32)
constexpr char LINE_END[] = "\r\n";
#else
constexpr char LINE_END[] = "\n";
#endif

constexpr char HELP_OPTION[] = "--help";
constexpr char VERSION_OPTION[] = "--version";

// The exit code of --help or --version whose text could not be written,
// as other commands end when their output fails.
constexpr std::uint32_t WRITE_FAILED = 1;

bool same(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

std::uint32_t length_of(const char* text) {
  std::uint32_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Writes the pieces of one line, then its end; false when any of it was
// refused (a full disk, a closed stream).
bool write_line(std::int32_t which, std::initializer_list<const char*> pieces) {
  Handle to = get_std_handle(which);
  std::uint32_t written = 0;
  bool whole = true;
  for (const char* piece : pieces) {
    whole = write_file(to, piece, length_of(piece), &written) && whole;
  }
  return write_file(to, LINE_END, length_of(LINE_END), &written) && whole;
}

bool write_help(const ProgramInfo& program) {
  const std::initializer_list<const char*> lines[] = {
      {"Usage: ", program.name, " [--help | --version]"},
      {program.summary},
      {},
      {"  --help     show this help and exit"},
      {"  --version  show the version and exit"},
  };
  bool whole = true;
  for (const auto& line : lines) whole = write_line(STD_OUTPUT_HANDLE, line) && whole;
  if (program.guidance == nullptr) return whole;
  whole = write_line(STD_OUTPUT_HANDLE, {}) && whole;
  return write_line(STD_OUTPUT_HANDLE, {program.guidance}) && whole;
}

// Ends the process after an answer: with exit code 0 when all of its text
// was written, else with WRITE_FAILED and a line on the standard error, so
// that a caller who gets no text is not told it succeeded.
[[noreturn]] void end_after_answer(bool written, const ProgramInfo& program,
                                   const char* option) {
  if (written) exit_process(0);
  write_line(STD_ERROR_HANDLE, {program.name, ": ", option,
                                ": the text could not be written to the standard output"});
  exit_process(WRITE_FAILED);
}

}  // namespace

void answer_command_line(int argc, char** argv, const ProgramInfo& program) {
  if (argc <= 1) return;
  attach_parent_console();
  for (int i = 1; i < argc; ++i) {
    if (same(argv[i], HELP_OPTION)) end_after_answer(write_help(program), program, HELP_OPTION);
    if (same(argv[i], VERSION_OPTION)) {
      end_after_answer(write_line(STD_OUTPUT_HANDLE, {program.name, " ", PROJECT_VERSION}),
                       program, VERSION_OPTION);
    }
  }
  write_line(STD_ERROR_HANDLE,
             {program.name, ": arguments not used: it takes only --help and --version"});
}

}  // namespace os
