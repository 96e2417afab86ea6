// prolog_runtime on a pseudo-terminal, typed at as a person would: the
// keys, a fresh HOME for each test so that no real history is seen, and the
// two ways it reads a line: through libedit, loaded at run time, or, where
// libedit cannot be loaded, through the terminal's own line input.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "terminal_process.h"

namespace terminal_test {

constexpr auto GUARD = std::chrono::seconds(20);

// Keys as a terminal of type xterm sends them.
inline const std::string LEFT = "\033[D";
inline const std::string RIGHT = "\033[C";
inline const std::string UP = "\033[A";
inline const std::string DOWN = "\033[B";
inline const std::string HOME_KEY = "\033[H";
inline const std::string END_KEY = "\033[F";
inline const std::string DELETE_KEY = "\033[3~";
inline const std::string BACKSPACE = "\177";
inline const std::string ENTER = "\r";
inline const std::string CTRL_C = "\003";
inline const std::string CTRL_D = "\004";
inline const std::string CTRL_BACKSLASH = "\034";
inline const std::string ESC = "\033";
inline const std::string TAB = "\t";
inline std::string ctrl(char letter) { return std::string(1, letter - 'A' + 1); }

// What the runtime shows first, once it waits for the first line.
inline const std::string OPENING = "Interactive PROLOG runtime\r\n?- ";

std::string times(const std::string& piece, int n);

// The terminal turns every LF written into CR LF; undone here so that the
// runtime's own CR LF reads as itself.
std::string as_written(const std::string& shown);

enum class LineInput {
  EDITED,  // libedit, as installed on this machine
  PLAIN,   // libedit hidden from the runtime (hide_libedit.c)
};
std::string name_of(const testing::TestParamInfo<LineInput>& info);
void PrintTo(LineInput input, std::ostream* out);

// True when libedit.so.2 can be loaded on this machine.
bool line_editor_installed();

// `command` with its standard error written to `file` instead.
std::vector<std::string> errors_to(const std::filesystem::path& file,
                                   std::vector<std::string> command);

class TerminalSession : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the runtime on a terminal, with HOME in the fresh folder and the
  // extra environment entries, reading lines the given way, and waits for
  // its first prompt: `before_opening` (what it writes to standard error
  // first), then OPENING. The line editor must have taken the terminal, or
  // the plain reader left it in line mode; nullptr when not. The runtime
  // runs under `runner_` when that is set, and writes its standard error
  // to `errors_file_` when that is set.
  std::unique_ptr<test_support::TerminalProcess> start(
      LineInput input, std::vector<std::string> environment = {},
      const std::string& before_opening = "");

  // Waits until what was written since the last wait contains `text`.
  bool shows(test_support::TerminalProcess& runtime, const std::string& text);

  // Types keys at the prompt, once the line editor waits for them (the
  // terminal's own line input gathers a line whenever it is typed).
  bool type_at_prompt(test_support::TerminalProcess& runtime, const std::string& keys);

  // Types keys ending in Enter and waits for `answer` and the next prompt.
  void expect_answer(test_support::TerminalProcess& runtime, const std::string& keys,
                     const std::string& answer);

  // Types keys at the prompt of the line editor and waits until it has read
  // every byte of them (the terminal hands them over one read a byte), so
  // that a key typed next finds the editor in whatever mode they put it.
  bool type_into_editor(test_support::TerminalProcess& runtime, const std::string& keys);

  // Resizes the terminal, as a person resizes its window, and waits until
  // the runtime has taken the SIGWINCH that this sends (or, where nothing
  // catches it, until it was dropped).
  bool resize(test_support::TerminalProcess& runtime, unsigned short columns,
              unsigned short rows);

  // What was shown since the last wait.
  std::string since_mark(const test_support::TerminalProcess& runtime) const;

  std::filesystem::path home_;
  std::size_t mark_ = 0;
  LineInput input_ = LineInput::EDITED;
  std::vector<std::string> runner_;     // a command the runtime is run by
  std::filesystem::path errors_file_;   // empty: standard error is the terminal
};

// Tests run once for each way of reading a line.
class EitherLineInput : public TerminalSession,
                        public testing::WithParamInterface<LineInput> {
 protected:
  void SetUp() override;
};

// Tests of editing and history, which only the line editor has.
class LineEditorTest : public TerminalSession {
 protected:
  void SetUp() override;
};

}  // namespace terminal_test
