// Which capacity a whole session runs out of, answered in-process as the
// interactive loop answers each line (the same sessions run through the
// built program in tests/transcripts/runtime_limits_test.cpp, which sees
// only the exit code), and what the default handler does.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "exhausted.h"
#include "platform.h"
#include "repl.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;
using ExhaustedTest = prolog_test::RuntimeTest;

const std::vector<std::string>* session_lines;
std::optional<Capacity> session_exhausted;

void answer_session() {
  session_exhausted = prolog_test::exhausted_by([] {
    for (const std::string& line : *session_lines) {
      std::strncpy(runtime.arena.input_line, line.c_str(), MAX_LINE_LENGTH);
      runtime.arena.input_line[MAX_LINE_LENGTH] = '\0';
      answer_query_line();
    }
  });
}

std::optional<Capacity> exhausted_by_session(const std::vector<std::string>& lines) {
  session_lines = &lines;
  session_exhausted.reset();
  os::run_on_stack(SOLVER_STACK_BYTES, answer_session);
  return session_exhausted;
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(ExhaustedTest, SessionsRunOutOfTheCapacityTheyFill) {
  // Each fact holds a list of 1000 atoms: about 2000 StoreHeap cells.
  const std::string big_fact = "assert(p([" + repeat("a, ", 999) + "a])).";
  struct Row {
    int line;
    std::vector<std::string> lines;
    std::optional<Capacity> expected;
  } rows[] = {
      {__LINE__, {"assert(parent(anna, john)).", "ancestor(john, X)."},
       Capacity::QUERY_HEAP},
      {__LINE__, std::vector<std::string>(9, big_fact), Capacity::STORE_HEAP},
      {__LINE__, std::vector<std::string>(8, big_fact), std::nullopt},
      {__LINE__, {"ancestor(john, X)."}, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    EXPECT_EQ(exhausted_by_session(row.lines), row.expected);
  }
}

TEST(ExhaustedDefault, EndsTheProcessWithTwoAndWritesNothing) {
  EXPECT_EXIT(
      {
        set_host(Host{});
        capacity_exhausted(Capacity::TRAIL);
      },
      testing::ExitedWithCode(2), "^$");
}

}  // namespace
