// Ctrl-C at a terminal stops the running query, or drops the typed line
// and whatever mode the line editor was in, but not the session; so does
// Ctrl-\. No key but Ctrl-D on an empty line ends the session. Piped input
// keeps the default SIGINT and SIGQUIT.
#include <sys/syscall.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// A0 = f(A1, A1, A1, A1), ..., the last level f(x, x, x, x): a term of
// `levels` cells that writes 4^levels leaves.
std::string shared_levels(int levels) {
  std::string goals;
  for (int i = 0; i < levels; ++i) {
    std::string below = i + 1 < levels ? std::string("A").append(std::to_string(i + 1)) : "x";
    goals.append(i > 0 ? ", A" : "A").append(std::to_string(i)).append(" = f(");
    goals.append(below).append(", ").append(below).append(", ");
    goals.append(below).append(", ").append(below).append(")");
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

// Keys that put the line editor in a mode of its own, or leave a key half
// typed. Ctrl-C then ends the mode with the line, as it ends a line at
// rest: the prompt comes again, and the session goes on with its facts. A
// history search once took the Ctrl-C for the end of the input and ended
// the session; an extended command swallowed it. The terminal's own line
// input has no such modes, but the keys that make them reach it too.
TEST_P(InterruptTest, CtrlCEndsEveryModeOfTheLineEditorAndKeepsTheSession) {
  struct Row {
    int line;
    std::string keys;        // typed before Ctrl-C
    std::string plain_echo;  // what the terminal's own line input shows for
                             // them; empty: a mode of the line editor alone
  } rows[] = {
      {__LINE__, ctrl('R') + "as", "^R\r\nas"},  // a history search
      {__LINE__, ctrl('R') + "zq", ""},           // one that finds nothing
      {__LINE__, ctrl('R') + "as" + ctrl('R'), ""},
      {__LINE__, "lik" + TAB, "lik\t"},  // Tab, which completes nothing
      {__LINE__, "X = 1" + ESC, "X = 1^["},  // Esc, waiting for its key
      {__LINE__, "X = 1" + ESC + "[", "X = 1^[["},  // a key's sequence begun
      {__LINE__, ESC + "5", ""},                  // a count begun
      {__LINE__, ESC + "xbind", ""},              // an extended command
      {__LINE__, ctrl('X'), ""},                  // a two-key command begun
      // A quoted insert; the terminal's own line input, whose Ctrl-V would
      // take the Ctrl-C as a byte of the line, has that key off.
      {__LINE__, ctrl('V'), "^V"},
      {__LINE__, "X = '\xc3", "X = '\xc3"},      // half a UTF-8 character
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    if (GetParam() == LineInput::PLAIN && row.plain_echo.empty()) continue;
    auto runtime = start(GetParam());
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "assert(likes(a, b))." + ENTER, "true.");
    if (GetParam() == LineInput::EDITED) {
      ASSERT_TRUE(type_into_editor(*runtime, row.keys));
    } else {
      ASSERT_TRUE(type_at_prompt(*runtime, row.keys));
      ASSERT_TRUE(shows(*runtime, row.plain_echo)) << testing::PrintToString(since_mark(*runtime));
    }
    ASSERT_TRUE(runtime->type(CTRL_C));
    EXPECT_TRUE(shows(*runtime, "^C\r\n?- ")) << testing::PrintToString(since_mark(*runtime));
    expect_answer(*runtime, "likes(X, Y)." + ENTER, "X = a, Y = b.");
    ASSERT_TRUE(type_at_prompt(*runtime, CTRL_D));
    auto status = runtime->wait(GUARD);
    EXPECT_TRUE(status.exited && status.code == 0) << test_support::describe(status);
  }
}

// Ctrl-\ (SIGQUIT), which ends most programs, does what Ctrl-C does: a
// line typed is dropped, and Ctrl-D in the middle of a line ends nothing.
TEST_P(InterruptTest, OnlyCtrlDOnAnEmptyLineEndsTheSession) {
  auto runtime = start(GetParam());
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, "assert(likes(a, b))." + ENTER, "true.");
  ASSERT_TRUE(type_at_prompt(*runtime, "fail, garbage"));
  ASSERT_TRUE(shows(*runtime, "garbage"));
  ASSERT_TRUE(runtime->type(CTRL_BACKSLASH));
  EXPECT_TRUE(shows(*runtime, "^\\\r\n?- ")) << testing::PrintToString(since_mark(*runtime));
  // The line editor ignores Ctrl-D after text; the terminal's own line
  // input hands the text over as it stands. Either way the session goes on.
  expect_answer(*runtime, "true" + CTRL_D + ENTER, "true.");
  expect_answer(*runtime, "likes(X, Y)." + ENTER, "X = a, Y = b.");
  EXPECT_EQ(as_written(runtime->output()).find("false."), std::string::npos);
  ASSERT_TRUE(type_at_prompt(*runtime, CTRL_D));
  ASSERT_TRUE(runtime->read_until([](const std::string&) { return false; }, GUARD));
  auto status = runtime->wait(GUARD);
  EXPECT_TRUE(status.exited && status.code == 0) << test_support::describe(status);
  // The session's last line is ended, so the shell's prompt starts its own.
  EXPECT_TRUE(since_mark(*runtime).ends_with("\r\n")) << testing::PrintToString(since_mark(*runtime));
}

// How a stopped query's "interrupted." must stand on a line of its own, in
// the bytes the terminal shows (its LF shows as CR LF): after CR LF when
// the query's output stood inside a line, else after a CR alone, which
// goes back over the "^C" the terminal echoed.
bool starts_its_own_line(const std::string& shown, std::size_t notice) {
  auto ends_with = [&](const std::string& tail) {
    return notice >= tail.size() && shown.compare(notice - tail.size(), tail.size(), tail) == 0;
  };
  return ends_with("\r\r\n") || ends_with("\n\r") || ends_with("^C\r");
}

// The query runs on until Ctrl-C: millions of solutions, written or not.
// Then "interrupted." comes on a line of its own, with no "false.", and
// the session goes on with everything asserted before.
TEST_P(InterruptTest, CtrlCStopsOnlyTheRunningQuery) {
  // 3^30 tries: no machine ends it before the Ctrl-C.
  const std::string long_search = parent_goals(30) + ", fail.";
  struct Row {
    int line;
    std::string query;
    std::string running;  // shown once the query is under way (after the
                          // echo of the typed query, which ends "fail.")
    std::string key;      // typed at the terminal; empty: SIGINT sent
    std::string stop;     // shown after `running`, exactly; empty: answers
                          // were being written, so it may stop anywhere
  } rows[] = {
      {__LINE__, "write(started), " + long_search, "fail.\r\nstarted", CTRL_C,
       "^C\r\r\ninterrupted.\r\r\n?- "},
      {__LINE__, "write(started), " + long_search, "fail.\r\nstarted", "",
       "\r\r\ninterrupted.\r\r\n?- "},
      {__LINE__, "write(started), " + long_search, "fail.\r\nstarted", CTRL_BACKSLASH,
       "^\\\r\r\ninterrupted.\r\r\n?- "},
      {__LINE__, "writeln(started), " + long_search, "fail.\r\nstarted\r\n", CTRL_C,
       "^C\rinterrupted.\r\r\n?- "},
      {__LINE__, "writeln(started), " + long_search, "fail.\r\nstarted\r\n", "",
       "\rinterrupted.\r\r\n?- "},
      {__LINE__, parent_goals(30) + ".", "A1 = john", CTRL_C, ""},
      {__LINE__, parent_goals(30) + ".", "A1 = john", "", ""},
      // A query that passed a cut stops like any other.
      {__LINE__, "writeln(started), parent(P, Q), !, " + long_search, "fail.\r\nstarted\r\n",
       CTRL_C, "^C\rinterrupted.\r\r\n?- "},
      // Writing one term of 4^13 leaves would take a minute.
      {__LINE__, shared_levels(13) + ", write(A0).", "f(f(f(f(", CTRL_C, ""},
      // Millions of unifications of lists of 1700 elements.
      {__LINE__,
       "assert(big([" + times("0,", 1699) + "0])), writeln(started), big(L), big(M), " +
           parent_goals(14) + ", L == M, L = M, fail.",
       "fail.\r\nstarted\r\n", CTRL_C, "^C\rinterrupted.\r\r\n?- "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start(GetParam());
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "assert(likes(a, b))." + ENTER, "true.");
    ASSERT_TRUE(type_at_prompt(*runtime, row.query + ENTER));
    ASSERT_TRUE(shows(*runtime, row.running));
    std::size_t running_until = mark_;
    if (!row.key.empty()) {
      ASSERT_TRUE(runtime->type(row.key));
    } else {
      runtime->send_signal(SIGINT);
    }
    ASSERT_TRUE(shows(*runtime, "interrupted.\r\n?- "));
    std::string stopping = runtime->output().substr(running_until);
    if (!row.stop.empty()) {
      EXPECT_EQ(stopping, row.stop);
    } else {
      std::size_t notice = stopping.rfind("interrupted.");
      EXPECT_TRUE(starts_its_own_line(stopping, notice))
          << testing::PrintToString(stopping.substr(notice < 8 ? 0 : notice - 8));
      EXPECT_EQ(stopping.find("false."), std::string::npos);
    }
    expect_answer(*runtime, "likes(X, Y)." + ENTER, "X = a, Y = b.");
    expect_answer(*runtime, "likes(b, X)." + ENTER, "false.");
  }
}

// Whether a thread of the runtime waits inside a write: the terminal has
// no room for more until the test reads what was shown.
bool waits_in_a_write(const test_support::TerminalProcess& runtime) {
  const fs::path tasks = "/proc/" + std::to_string(runtime.pid()) + "/task";
  std::error_code error;
  for (const auto& task : fs::directory_iterator(tasks, error)) {
    std::ifstream call(task.path() / "syscall");
    long number = -1;
    if (call >> number && number == SYS_write) return true;
  }
  return false;
}

// Ctrl-C while the runtime waits for room to write (the terminal shows
// output no faster than it is read) stops the write it is in: nothing of
// the query comes after the "^C" that the terminal echoes (it flushes what
// it still held). Such a write once went on after the interrupt, and a
// piece of the term, a ", " say, stood between "^C" and "interrupted.".
TEST_P(InterruptTest, CtrlCDuringAWriteLeavesNothingBetweenItsEchoAndTheNotice) {
  struct Row {
    int line;
    std::string query;
    std::string running;  // shown once the query writes
  } rows[] = {
      // One term of 4^13 leaves.
      {__LINE__, shared_levels(13) + ", write(A0).", "f(f(f(f("},
      // 3^30 answers.
      {__LINE__, parent_goals(30) + ".", "A1 = john"},
  };
  auto runtime = start(GetParam());
  ASSERT_TRUE(runtime);
  for (int round = 0; round < 3; ++round) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.line);
      SCOPED_TRACE(round);
      ASSERT_TRUE(type_at_prompt(*runtime, row.query + ENTER));
      ASSERT_TRUE(shows(*runtime, row.running));
      auto deadline = std::chrono::steady_clock::now() + GUARD;
      while (!waits_in_a_write(*runtime)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no write waits for room";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_TRUE(runtime->type(CTRL_C));
      ASSERT_TRUE(shows(*runtime, "interrupted.\r\n?- "));
      const std::string shown = runtime->output();
      const std::size_t notice = shown.rfind("\r\r\ninterrupted.");
      ASSERT_NE(notice, std::string::npos);
      EXPECT_TRUE(shown.substr(0, notice).ends_with("^C"))
          << testing::PrintToString(shown.substr(notice < 12 ? 0 : notice - 12));
    }
  }
  expect_answer(*runtime, "X = 1." + ENTER, "X = 1.");
}

// A resized window sends SIGWINCH; after a Ctrl-C, at the prompt or in a
// query, it must not drop the line being typed.
TEST_P(InterruptTest, ResizeAfterCtrlCKeepsTheLineBeingTyped) {
  struct Row {
    int line;
    std::string before;  // typed before Ctrl-C
    std::string shown;   // shown before Ctrl-C is typed
    std::string after;   // shown once the Ctrl-C is taken
  } rows[] = {
      {__LINE__, "fail, junk", "fail, junk", "^C\r\n?- "},
      {__LINE__, "writeln(started), " + parent_goals(30) + ", fail." + ENTER,
       "fail.\r\nstarted\r\n", "interrupted.\r\n?- "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start(GetParam());
    ASSERT_TRUE(runtime);
    ASSERT_TRUE(type_at_prompt(*runtime, row.before));
    ASSERT_TRUE(shows(*runtime, row.shown));
    ASSERT_TRUE(runtime->type(CTRL_C));
    ASSERT_TRUE(shows(*runtime, row.after)) << testing::PrintToString(since_mark(*runtime));
    ASSERT_TRUE(type_at_prompt(*runtime, "X = 1"));
    ASSERT_TRUE(shows(*runtime, "X = 1"));
    ASSERT_TRUE(resize(*runtime, 120, 30));
    ASSERT_TRUE(resize(*runtime, 250, 24));
    expect_answer(*runtime, "." + ENTER, "X = 1.");
  }
}

// Without a terminal nothing of the above is set up: SIGINT and SIGQUIT
// end the process as they always did, and no history file is written.
using PipedInputTest = TerminalSession;

TEST_F(PipedInputTest, KeepsTheDefaultSignalsAndWritesNoHistory) {
  for (int signal : {SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signal);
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
    runtime.send_signal(signal);
    auto status = runtime.wait(GUARD);
    EXPECT_EQ(status.signal, signal) << test_support::describe(status);
    EXPECT_TRUE(fs::is_empty(home_));
  }
}

}  // namespace

}  // namespace terminal_test
