// prolog_runtime at a terminal, driven through a pseudo-terminal as a person
// would drive it: lines edited with the usual keys, earlier lines recalled,
// a history file that lasts across runs, and Ctrl-C that stops the running
// query but not the session. Piped input must behave as it always did.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "child_process.h"
#include "terminal_process.h"

namespace {

namespace fs = std::filesystem;
using test_support::TerminalProcess;

constexpr auto GUARD = std::chrono::seconds(20);

// Keys as a terminal of type xterm sends them.
const std::string LEFT = "\033[D";
const std::string RIGHT = "\033[C";
const std::string UP = "\033[A";
const std::string DOWN = "\033[B";
const std::string HOME_KEY = "\033[H";
const std::string END_KEY = "\033[F";
const std::string DELETE_KEY = "\033[3~";
const std::string BACKSPACE = "\177";
const std::string ENTER = "\r";
const std::string CTRL_C = "\003";
const std::string CTRL_D = "\004";
std::string ctrl(char letter) { return std::string(1, letter - 'A' + 1); }

std::string times(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// A conjunction of `n` parent/2 goals: 3^n solutions.
std::string parent_goals(int n) {
  std::string goals;
  for (int i = 1; i <= n; ++i) {
    goals += (i > 1 ? ", " : "") + std::string("parent(A") + std::to_string(i) +
             ", B" + std::to_string(i) + ")";
  }
  return goals;
}

// A0 = f(A1, A1, A1, A1), ..., the last level f(x, x, x, x): a term of
// `levels` cells that writes 4^levels leaves.
std::string shared_levels(int levels) {
  std::string goals;
  for (int i = 0; i < levels; ++i) {
    std::string below = i + 1 < levels ? "A" + std::to_string(i + 1) : "x";
    goals += (i > 0 ? ", A" : "A") + std::to_string(i) + " = f(" + below + ", " +
             below + ", " + below + ", " + below + ")";
  }
  return goals;
}

// The terminal turns every LF written into CR LF; undone here so that the
// runtime's own CR LF reads as itself.
std::string as_written(const std::string& shown) {
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, 3, "\r\r\n") == 0) continue;
    out += shown[i];
  }
  return out;
}

// A fresh folder to serve as HOME, so that no test sees a real history.
class WithTemporaryHome : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::programs_are_launched()) {
      GTEST_SKIP() << "the runtime runs through a launcher, not on this terminal";
    }
    char pattern[] = "/tmp/terminal_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
  }
  void TearDown() override {
    if (!home_.empty()) fs::remove_all(home_);
  }
  fs::path home_;
};

class TerminalTest : public WithTemporaryHome {
 protected:

  // Starts the runtime on a terminal, with HOME in a fresh folder, and
  // waits for its first prompt.
  std::unique_ptr<TerminalProcess> start(std::vector<std::string> environment = {}) {
    environment.push_back("HOME=" + home_.string());
    environment.push_back("TERM=xterm");
    auto runtime = std::make_unique<TerminalProcess>(
        test_support::program_command("prolog_runtime", "prolog_runtime"),
        environment);
    EXPECT_TRUE(runtime->read_until(
        [](const std::string& out) { return out.find("?- ") != std::string::npos; },
        GUARD));
    EXPECT_EQ(as_written(runtime->output()), "Interactive PROLOG runtime\r\n?- ");
    mark_ = runtime->output().size();
    return runtime;
  }

  // Waits until what was written since the last wait contains `text`.
  bool shows(TerminalProcess& runtime, const std::string& text) {
    bool found = runtime.read_until(
        [&](const std::string& out) {
          return as_written(out.substr(mark_)).find(text) != std::string::npos;
        },
        GUARD);
    found = found && as_written(runtime.output().substr(mark_)).find(text) !=
                         std::string::npos;
    if (found) mark_ = runtime.output().size();
    return found;
  }

  // Types keys at the prompt, once the line editor waits for them (without
  // one, the terminal gathers the line whenever it is typed).
  bool type_at_prompt(TerminalProcess& runtime, const std::string& keys) {
#ifdef HAVE_LINE_EDITOR
    if (!runtime.wait_for_key_mode(GUARD)) return false;
#endif
    return runtime.type(keys);
  }

  // Types keys ending in Enter and waits for `answer` and the next prompt.
  void expect_answer(TerminalProcess& runtime, const std::string& keys,
                     const std::string& answer) {
    ASSERT_TRUE(type_at_prompt(runtime, keys));
    EXPECT_TRUE(shows(runtime, answer + "\r\n?- "))
        << "after typing " << ::testing::PrintToString(keys) << " the terminal shows "
        << ::testing::PrintToString(runtime.output().substr(mark_));
  }

  std::size_t mark_ = 0;
};

// Editing and history need the line editor; Ctrl-C works without it.
class LineEditorTest : public TerminalTest {
 protected:
  void SetUp() override {
#ifndef HAVE_LINE_EDITOR
    GTEST_SKIP() << "this build has no line editor";
#endif
    TerminalTest::SetUp();
  }
};

TEST_F(LineEditorTest, EditingKeysChangeTheTypedLine) {
  struct Row {
    int line;
    std::string keys;
    std::string answer;
  } rows[] = {
      {__LINE__, "parent(Who, anma)." + times(LEFT, 4) + DELETE_KEY + "n", "Who = susan."},
      {__LINE__, "X = b." + HOME_KEY + times(RIGHT, 4) + DELETE_KEY + "c", "X = c."},
      {__LINE__, "X = 1." + HOME_KEY + "Y = 2, ", "Y = 2, X = 1."},
      {__LINE__, "X = 1." + ctrl('A') + "Y = 2, ", "Y = 2, X = 1."},
      {__LINE__, "X = a" + HOME_KEY + END_KEY + ".", "X = a."},
      {__LINE__, "X = a" + ctrl('A') + ctrl('E') + ".", "X = a."},
      {__LINE__, "X = ab" + BACKSPACE + ".", "X = a."},
      {__LINE__, "X = a. junk" + times(LEFT, 5) + ctrl('K'), "X = a."},
      {__LINE__, "junk" + ctrl('U') + "X = b.", "X = b."},
      {__LINE__, "X = wrong" + ctrl('W') + "c.", "X = c."},
      // UTF-8 is edited as whole characters and reaches the runtime unchanged.
      {__LINE__, "X = 'caf'." + times(LEFT, 2) + "\u00e9", "X = caf\u00e9."},
      {__LINE__, "X = '\u00e9t\u00e9'." + times(LEFT, 3) + BACKSPACE, "X = \u00e9\u00e9."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start();
    expect_answer(*runtime, row.keys + ENTER, row.answer);
  }
}

TEST_F(LineEditorTest, UpAndDownRecallEarlierLines) {
  auto runtime = start();
  expect_answer(*runtime, "parent(X, anna)." + ENTER, "X = susan.");
  expect_answer(*runtime, "X = 1." + ENTER, "X = 1.");
  expect_answer(*runtime, UP + UP + ENTER, "X = susan.");
  // The history now ends parent(X, anna)., X = 1., parent(X, anna).
  expect_answer(*runtime, UP + UP + UP + DOWN + ENTER, "X = 1.");
  // A recalled line is edited like a typed one.
  expect_answer(*runtime, UP + LEFT + BACKSPACE + "2" + ENTER, "X = 2.");
}

TEST_F(LineEditorTest, HistoryLastsAcrossRunsInAFileOnlyItsOwnerReads) {
  {
    auto runtime = start();
    expect_answer(*runtime, "parent(X, anna)." + ENTER, "X = susan.");
    ASSERT_TRUE(type_at_prompt(*runtime, CTRL_D));
    auto status = runtime->wait(GUARD);
    EXPECT_TRUE(status.exited && status.code == 0) << test_support::describe(status);
  }
  fs::path file = home_ / ".prolog_runtime_history";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0) << "no history file at " << file;
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto runtime = start();
  expect_answer(*runtime, UP + ENTER, "X = susan.");
}

TEST_F(LineEditorTest, HistoryVariableMovesTheFileOrTurnsItOff) {
  fs::path elsewhere = home_ / "elsewhere";
  struct Row {
    int line;
    std::string setting;
    fs::path expected_file;  // empty: no file anywhere
  } rows[] = {
      {__LINE__, "PROLOG_RUNTIME_HISTORY=" + elsewhere.string(), elsewhere},
      {__LINE__, "PROLOG_RUNTIME_HISTORY=", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    {
      auto runtime = start({row.setting});
      expect_answer(*runtime, "true." + ENTER, "true.");
      expect_answer(*runtime, UP + ENTER, "true.");
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(home_)) files.push_back(entry.path());
    if (row.expected_file.empty()) {
      EXPECT_TRUE(files.empty()) << files.front();
    } else {
      EXPECT_EQ(files, std::vector<fs::path>{row.expected_file});
      struct stat info {};
      ASSERT_EQ(stat(row.expected_file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      fs::remove(row.expected_file);
    }
  }
}

// Ctrl-C typed right after other keys, while the editor may still be busy
// with them, must end the line as surely as one typed at rest.
TEST_F(TerminalTest, CtrlCAtThePromptDropsTheTypedLine) {
  auto runtime = start();
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(type_at_prompt(*runtime, "fail, garbage"));
    ASSERT_TRUE(runtime->type(CTRL_C));
    ASSERT_TRUE(shows(*runtime, "\r\n?- "))
        << ::testing::PrintToString(runtime->output().substr(mark_));
  }
  expect_answer(*runtime, "true." + ENTER, "true.");
  EXPECT_EQ(as_written(runtime->output()).find("false."), std::string::npos);
}

// The query runs on until Ctrl-C: millions of solutions, written or not.
// Then "interrupted." comes on a line of its own, with no "false.", and
// the session goes on with everything asserted before.
TEST_F(TerminalTest, CtrlCStopsOnlyTheRunningQuery) {
  struct Row {
    int line;
    std::string query;
    std::string running;  // shown once the query is under way
    bool typed;           // Ctrl-C typed at the terminal, or SIGINT sent
  } rows[] = {
      {__LINE__, parent_goals(12) + ".", "A1 = john", true},
      {__LINE__, parent_goals(12) + ".", "A1 = john", false},
      {__LINE__, "writeln(started), " + parent_goals(18) + ", fail.", "started\r\n", true},
      // A query that passed a cut stops like any other.
      {__LINE__, "writeln(started), parent(P, Q), !, " + parent_goals(18) + ", fail.",
       "started\r\n", true},
      // Writing one term of 4^13 leaves would take a minute.
      {__LINE__, shared_levels(13) + ", write(A0).", "f(f(f(f(", true},
      // Millions of unifications of lists of 1700 elements.
      {__LINE__,
       "assert(big([" + times("0,", 1699) + "0])), writeln(started), big(L), big(M), " +
           parent_goals(14) + ", L == M, L = M, fail.",
       "started\r\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start();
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
        << "not at the start of a line: " << ::testing::PrintToString(stopping.substr(notice - 1));
    EXPECT_EQ(stopping.find("false."), std::string::npos);

    expect_answer(*runtime, "likes(X, Y)." + ENTER, "X = a, Y = b.");
    expect_answer(*runtime, "likes(b, X)." + ENTER, "false.");
  }
}

// Without a terminal nothing of the above is set up: SIGINT ends the
// process as it always did, and no history file is written.
using PipedInputTest = WithTemporaryHome;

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
