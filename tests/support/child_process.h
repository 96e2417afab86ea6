// Runs a built program as a child process with pipes on its standard
// streams, for tests that check a program's real bytes and exit code.
//
// Programs are found through program_command(), so one test list runs
// against every build of a program: the native one by default, or another
// build (e.g. Windows executables under wine) chosen by environment:
//   PROGRAM_DIR       build tree holding the programs (default: this build)
//   PROGRAM_LAUNCHER  command to start them with, e.g. "wine" (default none)
//   PROGRAM_SUFFIX    file name ending, e.g. ".exe" (default none)
//   PROGRAM_BIN_DIR   one folder holding all programs side by side, as an
//                     install's bin/ or an unpacked package does (overrides
//                     PROGRAM_DIR and the per-program folders)
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// The command that starts program `name` (its target name, which is also
// its folder in the build tree, e.g. "prolog_runtime").
std::vector<std::string> program_command(const std::string& folder,
                                         const std::string& name);

// The folder holding program `name`'s build (PROGRAM_DIR/folder, or
// PROGRAM_BIN_DIR when set).
std::string program_dir(const std::string& folder);

// True when programs run through a launcher (e.g. under wine).
bool programs_are_launched();

struct ExitStatus {
  bool exited = false;  // false: killed by a signal (or never waited)
  int code = -1;        // exit code when exited
  int signal = 0;       // the signal when not exited
};

class ChildProcess {
 public:
  // Starts `command` with the given extra environment entries ("NAME=value")
  // and working directory (empty: the current one). Standard input and
  // output are pipes (output closed instead when `close_stdout`); standard
  // error is inherited, or goes to `error_fd` when that is given.
  ChildProcess(const std::vector<std::string>& command,
               const std::vector<std::string>& environment = {},
               const std::string& working_dir = "",
               bool close_stdout = false, int error_fd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes all bytes to the child's standard input (one write call).
  bool write_input(const std::string& bytes);
  void close_input();

  // Closes this side of the output pipe: the child's writes then fail.
  void close_output();

  void send_signal(int signal);

  // Reads output until `done(all_output_so_far)` holds, the output ends, or
  // the timeout passes. Returns false on timeout.
  bool read_until(const std::function<bool(const std::string&)>& done,
                  std::chrono::milliseconds timeout);
  // Reads to the end of the output (or the timeout).
  bool read_all(std::chrono::milliseconds timeout);
  const std::string& output() const { return output_; }
  bool output_ended() const { return output_ended_; }
  int pid() const { return pid_; }

  // Waits for the child to end; kills it after the timeout.
  ExitStatus wait(std::chrono::milliseconds timeout);

 private:
  int pid_ = -1;
  int input_fd_ = -1;
  int output_fd_ = -1;
  bool output_ended_ = false;
  bool waited_ = false;
  std::string output_;
};

// Runs a command to its end with the given input written at once, returning
// its output and exit status.
struct RunResult {
  std::string output;
  ExitStatus status;
  std::string errors;  // standard error, where the run kept it
};
RunResult run_to_end(const std::vector<std::string>& command,
                     const std::string& input = "",
                     const std::vector<std::string>& environment = {},
                     const std::string& working_dir = "",
                     std::chrono::milliseconds timeout = std::chrono::seconds(60));

// As run_to_end, with the command's standard error kept in `errors`
// instead of passed on.
RunResult run_keeping_errors(
    const std::vector<std::string>& command, const std::string& input = "",
    const std::vector<std::string>& environment = {},
    const std::string& working_dir = "",
    std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Runs `command` to its end with standard output on the descriptor `fd`
// (a file, a pipe without a reader); kills it after `timeout`.
ExitStatus run_with_stdout(const std::vector<std::string>& command, int fd,
                           std::chrono::milliseconds timeout);

// Describes an exit status for test messages, e.g. "exit 0" or "signal 11".
std::string describe(const ExitStatus& status);

// Pieces shared by the ways of running a child (see terminal_process.h).
// Replaces the calling (child) process with `command`, SIGPIPE and SIGINT
// at their default actions as a shell leaves them for a command in the
// foreground (a test run in the background inherits SIGINT ignored).
[[noreturn]] void exec_command(const std::vector<std::string>& command);
// Waits for child `pid` to end; kills it once the timeout has passed.
ExitStatus wait_for_exit(int pid, std::chrono::milliseconds timeout);
// Writes every byte to `fd`, going on after a short or interrupted write;
// false when the reader is gone.
bool write_all(int fd, const std::string& bytes);
// Starts `command` with pipes on its standard input and output, through
// posix_spawn: the caller is not copied, so a driver that times a start
// times the program's alone. The pipes' other ends are closed here; the
// caller closes the two it is given (-1 when no pipe could be had), also
// when the start failed. Returns the child's pid, or -1.
int spawn(const std::vector<std::string>& command, int* input, int* output);
// Appends what `fd` delivers to `output` until `done(*output)` holds, the
// output ends (then *ended is set) or the timeout passes (false).
bool read_until(int fd, std::string* output, bool* ended,
                const std::function<bool(const std::string&)>& done,
                std::chrono::milliseconds timeout);

}  // namespace test_support
