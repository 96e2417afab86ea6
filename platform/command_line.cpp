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

// Writes the pieces of one line, then its end.
void write_line(std::int32_t which, std::initializer_list<const char*> pieces) {
  Handle to = get_std_handle(which);
  std::uint32_t written = 0;
  for (const char* piece : pieces) write_file(to, piece, length_of(piece), &written);
  write_file(to, LINE_END, length_of(LINE_END), &written);
}

void write_help(const ProgramInfo& program) {
  write_line(STD_OUTPUT_HANDLE, {"Usage: ", program.name, " [--help | --version]"});
  write_line(STD_OUTPUT_HANDLE, {program.summary});
  write_line(STD_OUTPUT_HANDLE, {});
  write_line(STD_OUTPUT_HANDLE, {"  --help     show this help and exit"});
  write_line(STD_OUTPUT_HANDLE, {"  --version  show the version and exit"});
  if (program.guidance == nullptr) return;
  write_line(STD_OUTPUT_HANDLE, {});
  write_line(STD_OUTPUT_HANDLE, {program.guidance});
}

}  // namespace

void answer_command_line(int argc, char** argv, const ProgramInfo& program) {
  if (argc <= 1) return;
  attach_parent_console();
  for (int i = 1; i < argc; ++i) {
    if (same(argv[i], HELP_OPTION)) {
      write_help(program);
      exit_process(0);
    }
    if (same(argv[i], VERSION_OPTION)) {
      write_line(STD_OUTPUT_HANDLE, {program.name, " ", PROJECT_VERSION});
      exit_process(0);
    }
  }
  write_line(STD_ERROR_HANDLE,
             {program.name, ": arguments not used: it takes only --help and --version"});
}

}  // namespace os
