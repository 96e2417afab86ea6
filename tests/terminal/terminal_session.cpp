/*
 * Drives prolog_runtime on a pseudo-terminal for the fixtures declared in the header. start builds
 * the command from runner_, then the program, optionally wrapped so standard error goes to
 * errors_file_; it sets HOME, TERM and, for plain input, LD_AUDIT naming the hide_libedit module,
 * then waits for the first prompt. mark_ holds how much output has been consumed: start sets it
 * past the opening, shows advances it when its text appears, and since_mark reads from it.
 * type_into_editor and resize poll /proc to learn when the runtime has read the typed bytes or
 * taken SIGWINCH.
 */
#include "terminal_session.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "child_process.h"

#ifndef HIDE_LIBEDIT_MODULE
#error "HIDE_LIBEDIT_MODULE must name the audit module hide_libedit"
#endif

namespace terminal_test {

namespace fs = std::filesystem;
using test_support::TerminalProcess;

// How long the plain reader is watched for leaving line mode.
constexpr auto LINE_MODE_WATCH = std::chrono::milliseconds(100);

std::string times(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

std::string as_written(const std::string& shown) {
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Output the runtime ends with CR LF shows as CR CR LF, so the first CR of that triple is
    // dropped: "a\r\r\nb" becomes "a\r\nb", while a bare LF written, shown as "\r\n", is kept.
    if (shown.compare(i, 3, "\r\r\n") == 0) continue;
    out += shown[i];
  }
  return out;
}

std::string name_of(const testing::TestParamInfo<LineInput>& info) {
  return info.param == LineInput::EDITED ? "Edited" : "Plain";
}

void PrintTo(LineInput input, std::ostream* out) {
  *out << (input == LineInput::EDITED ? "edited" : "plain");
}

bool line_editor_installed() {
  // The library is only probed for loadability and closed again at once; RTLD_LOCAL keeps its
  // symbols out of the test process.
  void* library = dlopen("libedit.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (library) dlclose(library);
  return library != nullptr;
}

std::vector<std::string> errors_to(const fs::path& file, std::vector<std::string> command) {
  // $0 is the file and "$@" the command, so {"prog", "x"} runs as sh -c 'exec "$@" 2>"$0"' file
  // prog x; exec makes the runtime keep the shell's pid, which the /proc readers rely on.
  command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", file.string()});
  return command;
}

void TerminalSession::SetUp() {
  if (test_support::programs_are_launched()) {
    GTEST_SKIP() << "the runtime runs through a launcher, not on this terminal";
  }
  char pattern[] = "/tmp/terminal_test_XXXXXX";
  // mkdtemp fills the XXXXXX in place; if it fails, home_ stays empty and TearDown removes
  // nothing.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  home_ = pattern;
}

void TerminalSession::TearDown() {
  if (!home_.empty()) fs::remove_all(home_);
}

std::unique_ptr<TerminalProcess> TerminalSession::start(
    LineInput input, std::vector<std::string> environment,
    const std::string& before_opening) {
  input_ = input;
  environment.push_back("HOME=" + home_.string());
  environment.push_back("TERM=xterm");
  if (input == LineInput::PLAIN) {
    environment.push_back(std::string("LD_AUDIT=") + HIDE_LIBEDIT_MODULE);
  }
  std::vector<std::string> command = runner_;
  const auto program = test_support::program_command("prolog_runtime", "prolog_runtime");
  command.insert(command.end(), program.begin(), program.end());
  if (!errors_file_.empty()) command = errors_to(errors_file_, command);
  auto runtime = std::make_unique<TerminalProcess>(command, environment);
  bool prompted = runtime->read_until(
      [](const std::string& out) { return out.find("?- ") != std::string::npos; },
      GUARD);
  // Compared before the prompt check so a failed start still reports what was shown.
  EXPECT_EQ(as_written(runtime->output()), before_opening + OPENING);
  if (!prompted) return nullptr;
  if (input == LineInput::EDITED && !runtime->wait_for_key_mode(GUARD)) {
    ADD_FAILURE() << "the line editor did not start";
    return nullptr;
  }
  // Plain input gets only a short watch: key mode appearing within 100 ms means libedit was loaded
  // despite the audit module.
  if (input == LineInput::PLAIN && runtime->wait_for_key_mode(LINE_MODE_WATCH)) {
    ADD_FAILURE() << "a line editor started although libedit was hidden";
    return nullptr;
  }
  mark_ = runtime->output().size();
  return runtime;
}

std::string TerminalSession::since_mark(const TerminalProcess& runtime) const {
  return as_written(runtime.output().substr(mark_));
}

bool TerminalSession::shows(TerminalProcess& runtime, const std::string& text) {
  bool found = runtime.read_until(
      [&](const std::string& out) {
        return as_written(out.substr(mark_)).find(text) != std::string::npos;
      },
      GUARD);
  // Checked again on the kept output, so a true from read_until counts only when the text really
  // follows the mark.
  found = found && since_mark(runtime).find(text) != std::string::npos;
  // The mark moves to the end of all output, so anything shown after the match is consumed too.
  if (found) mark_ = runtime.output().size();
  return found;
}

bool TerminalSession::type_at_prompt(TerminalProcess& runtime, const std::string& keys) {
  if (input_ == LineInput::EDITED && !runtime.wait_for_key_mode(GUARD)) return false;
  return runtime.type(keys);
}

void TerminalSession::expect_answer(TerminalProcess& runtime, const std::string& keys,
                                    const std::string& answer) {
  ASSERT_TRUE(type_at_prompt(runtime, keys));
  EXPECT_TRUE(shows(runtime, answer + "\r\n?- "))
      << "after typing " << testing::PrintToString(keys) << " the terminal shows "
      << testing::PrintToString(since_mark(runtime));
}

// Bytes the process has taken with read calls so far, as the kernel counts
// them; 0 when it cannot be told.
std::uint64_t bytes_read(const TerminalProcess& runtime) {
  std::ifstream io("/proc/" + std::to_string(runtime.pid()) + "/io");
  std::string field;
  std::uint64_t count = 0;
  // Scans for the "rchar:" field; an unreadable file or missing field leaves count at 0, which
  // type_into_editor treats as failure.
  while (io >> field) {
    if (field == "rchar:" && io >> count) break;
  }
  return count;
}

bool TerminalSession::type_into_editor(TerminalProcess& runtime, const std::string& keys) {
  if (!runtime.wait_for_key_mode(GUARD)) return false;
  const std::uint64_t before = bytes_read(runtime);
  if (before == 0 || !runtime.type(keys)) return false;
  auto deadline = std::chrono::steady_clock::now() + GUARD;
  // Each key byte comes in its own read, so rchar must grow by keys.size(): typing ESC alone waits
  // for before + 1.
  while (bytes_read(runtime) < before + keys.size()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Whether `signal` waits to be taken by the process, as its status in
// /proc shows the signals sent to the whole process.
bool pending(const TerminalProcess& runtime, int signal) {
  std::ifstream status("/proc/" + std::to_string(runtime.pid()) + "/status");
  std::string field;
  while (status >> field) {
    std::string mask;
    if (field == "ShdPnd:" && status >> mask) {
      // ShdPnd is a hex mask with signal n at bit n - 1; for SIGWINCH (28), mask 0000000008000000
      // shifted right by 27 gives 1.
      return (std::stoull(mask, nullptr, 16) >> (signal - 1)) & 1;
    }
  }
  return false;
}

bool TerminalSession::resize(TerminalProcess& runtime, unsigned short columns,
                             unsigned short rows) {
  runtime.resize(columns, rows);
  auto deadline = std::chrono::steady_clock::now() + GUARD;
  // A signal already taken before the first check leaves the loop at once and counts as success.
  while (pending(runtime, SIGWINCH)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void EitherLineInput::SetUp() {
  // The plain case still runs without libedit; only the edited case is skipped.
  if (GetParam() == LineInput::EDITED && !line_editor_installed()) {
    GTEST_SKIP() << "libedit.so.2 is not installed here (Debian: libedit2)";
  }
  TerminalSession::SetUp();
}

void LineEditorTest::SetUp() {
  if (!line_editor_installed()) {
    GTEST_SKIP() << "libedit.so.2 is not installed here (Debian: libedit2)";
  }
  TerminalSession::SetUp();
}

}  // namespace terminal_test
