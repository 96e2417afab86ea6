// Ctrl-C at a terminal stops the running query, or drops the typed line,
// but not the session; piped input keeps the default SIGINT.
#include <csignal>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "terminal_session.h"

namespace terminal_test {

namespace {

namespace fs = std::filesystem;

// A conjunction of `n` parent/2 goals: 3^n solutions.
std::string parent_goals(int n) {
  std::string goals;
  for (int i = 1; i <= n; ++i) {
    goals += (i > 1 ? ", " : "") + std::string("parent(A") + std::to_string(i) +
             ", B" + std::to_string(i) + ")";
  }
  return goals;
}

using InterruptTest = EitherLineInput;

INSTANTIATE_TEST_SUITE_P(, InterruptTest,
                         testing::Values(LineInput::EDITED, LineInput::PLAIN), name_of);

// Ctrl-C typed right after other keys, while the editor may still be busy
// with them, must end the line as surely as one typed at rest.
TEST_P(InterruptTest, CtrlCAtThePromptDropsTheTypedLine) {
  auto runtime = start(GetParam());
  ASSERT_TRUE(runtime);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(type_at_prompt(*runtime, "fail, garbage"));
    ASSERT_TRUE(runtime->type(CTRL_C));
    ASSERT_TRUE(shows(*runtime, "\r\n?- ")) << testing::PrintToString(since_mark(*runtime));
  }
  expect_answer(*runtime, "true." + ENTER, "true.");
  EXPECT_EQ(as_written(runtime->output()).find("false."), std::string::npos);
}

// The query runs on until Ctrl-C: millions of solutions, written or not.
// Then "interrupted." comes on a line of its own, with no "false.", and
// the session goes on with everything asserted before.
TEST_P(InterruptTest, CtrlCStopsOnlyTheRunningQuery) {
  struct Row {
    int line;
    std::string query;
    std::string running;  // shown once the query is under way
    bool typed;           // Ctrl-C typed at the terminal, or SIGINT sent
  } rows[] = {
      {__LINE__, parent_goals(12) + ".", "A1 = john", true},
      {__LINE__, parent_goals(12) + ".", "A1 = john", false},
      {__LINE__, "writeln(started), " + parent_goals(18) + ", fail.", "started\r\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start(GetParam());
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "assert(likes(a, b))." + ENTER, "true.");
    ASSERT_TRUE(type_at_prompt(*runtime, row.query + ENTER));
    ASSERT_TRUE(shows(*runtime, row.running));
    std::size_t running_from = mark_;
    if (row.typed) {
      ASSERT_TRUE(runtime->type(CTRL_C));
    } else {
      runtime->send_signal(SIGINT);
    }
    ASSERT_TRUE(shows(*runtime, "interrupted.\r\n?- "));
    std::string stopping = as_written(runtime->output().substr(running_from));
    std::size_t notice = stopping.rfind("interrupted.");
    ASSERT_GT(notice, 0u);
    EXPECT_TRUE(stopping[notice - 1] == '\n' || stopping[notice - 1] == '\r')
        << "not at the start of a line: " << testing::PrintToString(stopping.substr(notice - 1));
    EXPECT_EQ(stopping.find("false."), std::string::npos);

    expect_answer(*runtime, "likes(X, Y)." + ENTER, "X = a, Y = b.");
    expect_answer(*runtime, "likes(b, X)." + ENTER, "false.");
  }
}

// Without a terminal nothing of the above is set up: SIGINT ends the
// process as it always did, and no history file is written.
using PipedInputTest = TerminalSession;

TEST_F(PipedInputTest, KeepsTheDefaultSigintAndWritesNoHistory) {
  test_support::ChildProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime"),
      {"HOME=" + home_.string()});
  runtime.write_input("true.\n");
  ASSERT_TRUE(runtime.read_until(
      [](const std::string& out) {
        return out == "Interactive PROLOG runtime\r\n?- true.\r\n?- ";
      },
      GUARD))
      << runtime.output();
  runtime.send_signal(SIGINT);
  auto status = runtime.wait(GUARD);
  EXPECT_EQ(status.signal, SIGINT) << test_support::describe(status);
  EXPECT_TRUE(fs::is_empty(home_));
}

}  // namespace

}  // namespace terminal_test
