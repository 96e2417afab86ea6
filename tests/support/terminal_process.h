// Runs a built program on a pseudo-terminal, as a person at a terminal
// would: typed keys go to the program's terminal, and everything shown on
// it (the program's output and the terminal's echo) is gathered.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"

namespace test_support {

class TerminalProcess {
 public:
  // Starts `command` with the given extra environment entries ("NAME=value")
  // on a new pseudo-terminal of `columns` x 24, as its controlling terminal.
  TerminalProcess(const std::vector<std::string>& command,
                  const std::vector<std::string>& environment,
                  unsigned short columns = 250);
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }

  // Types the bytes at the terminal (keys, escape sequences, Ctrl-C as 0x03).
  // False when the program has not taken them within 20 s (it stopped
  // reading, and the terminal's input is full) or the terminal is gone.
  bool type(const std::string& keys);

  // Waits until the program has taken the terminal out of line mode, as a
  // line editor does once it waits for keys; keys typed before that are
  // echoed and gathered into a line by the terminal itself. False on
  // timeout.
  bool wait_for_key_mode(std::chrono::milliseconds timeout);

  // Reads what the terminal shows until `done(all_shown_so_far)` holds, the
  // program ends, or the timeout passes. Returns false on timeout.
  bool read_until(const std::function<bool(const std::string&)>& done,
                  std::chrono::milliseconds timeout);
  const std::string& output() const { return output_; }

  // Gives the terminal a new size, as a window resized by a person; the
  // program in the foreground gets SIGWINCH.
  void resize(unsigned short columns, unsigned short rows);

  void send_signal(int signal);
  ExitStatus wait(std::chrono::milliseconds timeout);

 private:
  int pid_ = -1;
  int terminal_fd_ = -1;
  bool ended_ = false;
  bool waited_ = false;
  std::string output_;
};

}  // namespace test_support
