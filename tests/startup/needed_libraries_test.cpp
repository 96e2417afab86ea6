// prolog_runtime maps the C library alone at start: its dynamic section
// names no other library (the dynamic loader aside), so that a run on a
// pipe or a file starts as fast and as small as a C program. libedit is
// loaded later, and only when the input is a terminal. A sanitizer build
// also names the sanitizers' runtimes (SANITIZED_BUILD).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

// The libraries a build of the program may name, by the start of their
// file names.
std::vector<std::string> allowed_libraries() {
  std::vector<std::string> allowed = {"libc.so.", "ld-linux"};
#ifdef SANITIZED_BUILD
  allowed.insert(allowed.end(), {"libasan.so.", "libubsan.so."});
#endif
  return allowed;
}

// The names in the NEEDED entries of `readelf --dynamic` output.
std::vector<std::string> needed_names(const std::string& dynamic_section) {
  std::vector<std::string> names;
  std::istringstream lines(dynamic_section);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    std::size_t open = line.find('[');
    std::size_t close = line.rfind(']');
    if (open != std::string::npos && close > open) {
      names.push_back(line.substr(open + 1, close - open - 1));
    }
  }
  return names;
}

bool is_allowed(const std::string& name) {
  for (const std::string& start : allowed_libraries()) {
    if (name.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(NeededLibraries, OnlyTheCLibraryAndTheLoader) {
  if (test_support::programs_are_launched()) {
    GTEST_SKIP() << "the runtime runs through a launcher: not an ELF program of this system";
  }
  std::string program =
      test_support::program_command("prolog_runtime", "prolog_runtime").back();
  auto read = test_support::run_to_end({"readelf", "--dynamic", "--wide", program});
  ASSERT_TRUE(read.status.exited && read.status.code == 0)
      << "readelf " << program << ": " << test_support::describe(read.status);
  std::vector<std::string> needed = needed_names(read.output);
  EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
      << read.output;
  std::vector<std::string> beyond;
  for (const std::string& name : needed) {
    if (!is_allowed(name)) beyond.push_back(name);
  }
  EXPECT_EQ(beyond, std::vector<std::string>{})
      << "prolog_runtime needs libraries beyond the C library at start";
}

}  // namespace
