/*
 * Runs a command on a new pseudo-terminal through forkpty and lets a test act on it from the
 * master side, which is made non-blocking. The methods type, read_until, resize and send_signal
 * all work on that one descriptor and child. read_until passes output_ and ended_ to the shared
 * reader, which gathers what the terminal shows. Calling wait marks the child as waited for;
 * otherwise the destructor kills it with SIGKILL and reaps it.
 */
#include "terminal_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace test_support {

namespace {

// Typing waits this long at most for the program to take keys that fill
// the terminal's input, so a program that stops reading fails the typing
// instead of leaving the test waiting.
constexpr auto TYPING_TIMEOUT = std::chrono::seconds(20);

}  // namespace

TerminalProcess::TerminalProcess(const std::vector<std::string>& command,
                                 const std::vector<std::string>& environment,
                                 unsigned short columns) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  pid_ = forkpty(&terminal_fd_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    for (const std::string& entry : environment) {
      // putenv keeps the string's own pointer rather than a copy, so each entry must stay alive
      // until the command starts.
      putenv(const_cast<char*>(entry.c_str()));
    }
    exec_command(command);
  }
  // A failed fork counts as already ended.
  if (pid_ < 0) ended_ = true;
  // With O_NONBLOCK, a write to a full terminal input queue returns EAGAIN instead of blocking,
  // which lets type poll against its deadline.
  if (terminal_fd_ >= 0) fcntl(terminal_fd_, F_SETFL, fcntl(terminal_fd_, F_GETFL) | O_NONBLOCK);
}

TerminalProcess::~TerminalProcess() {
  if (pid_ > 0 && !waited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_fd_ >= 0) close(terminal_fd_);
}

bool TerminalProcess::type(const std::string& keys) {
  const auto deadline = std::chrono::steady_clock::now() + TYPING_TIMEOUT;
  std::size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = ::write(terminal_fd_, keys.data() + done, keys.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // EINTR and EAGAIN mean wait for room and retry; any other error, such as a closed terminal,
    // fails the typing.
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The deadline covers the whole string, not each write.
    if (left.count() <= 0) return false;
    pollfd room{terminal_fd_, POLLOUT, 0};
    poll(&room, 1, static_cast<int>(left.count()));
  }
  return true;
}

bool TerminalProcess::read_until(
    const std::function<bool(const std::string&)>& done,
    std::chrono::milliseconds timeout) {
  return test_support::read_until(terminal_fd_, &output_, &ended_, done, timeout);
}

bool TerminalProcess::wait_for_key_mode(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  termios mode{};
  // Checks every millisecond until ICANON is cleared; if tcgetattr fails, the loop ends and the
  // result is true.
  while (tcgetattr(terminal_fd_, &mode) == 0 && (mode.c_lflag & ICANON)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void TerminalProcess::resize(unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  ioctl(terminal_fd_, TIOCSWINSZ, &size);
}

void TerminalProcess::send_signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

ExitStatus TerminalProcess::wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return ExitStatus{};
  // This is set before waiting, so the destructor no longer kills the child once wait has been
  // called.
  waited_ = true;
  return wait_for_exit(pid_, timeout);
}

}  // namespace test_support
