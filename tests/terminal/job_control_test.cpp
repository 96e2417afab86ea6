// Ctrl-Z and fg in a shell with job control: after every fg the prompt and
// the line being typed are shown again, and the line goes on being edited
// as before: by the line editor in its own mode (the keys one by one), or
// by the terminal's own line input, which keeps the typed text.
#include <filesystem>
#include <string>
#include <vector>

#include "terminal_session.h"

namespace terminal_test {

namespace {

using JobControlTest = EitherLineInput;

INSTANTIATE_TEST_SUITE_P(, JobControlTest,
                         testing::Values(LineInput::EDITED, LineInput::PLAIN), name_of);

// Once stopped, the line editor's mode came back only after the first fg,
// and nothing was shown again; the terminal's own line input lost the
// typed text to the shell.
TEST_P(JobControlTest, EveryFgShowsThePromptAndTheTypedLineAgain) {
  const char* shell = "/bin/bash";
  if (!std::filesystem::exists(shell)) GTEST_SKIP() << "no shell with job control: " << shell;
  std::vector<std::string> environment = {"HOME=" + home_.string(), "TERM=xterm", "PS1=$ ",
                                          "INPUTRC=/dev/null"};
  if (GetParam() == LineInput::PLAIN) {
    environment.push_back(std::string("LD_AUDIT=") + HIDE_LIBEDIT_MODULE);
  }
  input_ = GetParam();
  test_support::TerminalProcess session({shell, "--norc", "--noprofile", "-i"}, environment);
  ASSERT_TRUE(shows(session, "$ "));
  std::string runtime;
  for (const std::string& word : test_support::program_command("prolog_runtime", "prolog_runtime")) {
    runtime += (runtime.empty() ? "" : " ") + word;
  }
  ASSERT_TRUE(session.type(runtime + ENTER));
  ASSERT_TRUE(shows(session, OPENING));
  expect_answer(session, "assert(likes(a, b))." + ENTER, "true.");
  for (int stops : {1, 2, 3}) {
    SCOPED_TRACE(stops);
    ASSERT_TRUE(type_at_prompt(session, "X = 1"));
    ASSERT_TRUE(shows(session, "X = 1"));
    for (int stop = 0; stop < stops; ++stop) {
      ASSERT_TRUE(session.type(ctrl('Z')));
      ASSERT_TRUE(shows(session, "$ "));  // the shell's prompt
      ASSERT_TRUE(session.type("fg" + ENTER));
      EXPECT_TRUE(shows(session, "?- X = 1")) << testing::PrintToString(since_mark(session));
    }
    // Keys that only the editor's own mode takes (Left), or an erase that
    // only typed text kept by the terminal takes.
    const std::string edit = GetParam() == LineInput::EDITED ? LEFT + "2" + END_KEY : BACKSPACE + "2";
    const std::string answer = GetParam() == LineInput::EDITED ? "X = 21." : "X = 2.";
    expect_answer(session, edit + ", likes(a, Y)." + ENTER,
                  answer.substr(0, answer.size() - 1) + ", Y = b.");
  }
  ASSERT_TRUE(type_at_prompt(session, "halt." + ENTER));
  ASSERT_TRUE(shows(session, "$ "));
  ASSERT_TRUE(session.type("exit" + ENTER));
  auto status = session.wait(GUARD);
  EXPECT_TRUE(status.exited && status.code == 0) << test_support::describe(status);
}

}  // namespace

}  // namespace terminal_test
