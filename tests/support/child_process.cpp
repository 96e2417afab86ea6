/*
 * Starts built programs as children and exchanges bytes with them over pipes. ChildProcess forks,
 * puts pipes on the child's standard input and output, gathers output through read_until, and
 * reaps the child in wait or, failing that, kills it in the destructor. run_to_end and
 * run_keeping_errors drive one ChildProcess in the order write, close input, read all, wait. spawn
 * and run_with_stdout are other ways to start a child, and program_command finds a program from
 * environment variables.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

#ifndef DEFAULT_PROGRAM_DIR
#error "DEFAULT_PROGRAM_DIR must name the build tree"
#endif

namespace test_support {

namespace {

std::string env_or(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

using Clock = std::chrono::steady_clock;

// Clamps to 0 once the deadline has passed, so poll never gets a negative timeout, which would
// make it wait without end.
int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

[[noreturn]] void exec_command(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  // Ignored dispositions survive exec and the ChildProcess constructor ignores SIGPIPE in the test
  // process, so the defaults are put back here.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  execvp(argv[0], argv.data());
  // Reached only when execvp fails; 127 is the shell's code for a command it could not run.
  _exit(127);
}

ExitStatus wait_for_exit(int pid, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  int raw = 0;
  for (;;) {
    pid_t got = waitpid(pid, &raw, WNOHANG);
    if (got == pid) break;
    if (remaining_ms(deadline) == 0) {
      // Past the deadline the child is killed, then reaped with a blocking wait, so raw usually
      // holds SIGKILL and describe reports a signal.
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ExitStatus status;
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  return status;
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // EINTR retries the same bytes; any other error or a zero-byte write gives false, e.g. EPIPE
    // once the reader is gone while SIGPIPE is ignored.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int spawn(const std::vector<std::string>& command, int* input, int* output) {
  *input = -1;
  *output = -1;
  int in[2];
  int out[2];
  // O_CLOEXEC keeps these ends out of the started program; the dup2 actions give it fresh copies
  // on 0 and 1, which carry no close-on-exec flag.
  if (::pipe2(in, O_CLOEXEC) != 0) return -1;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    pid = -1;
  }
  // The parent closes the child's ends (in[0], out[1]) here, or reading out[0] would never see end
  // of file after the child exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  *input = in[1];
  *output = out[0];
  return pid;
}

bool read_until(int fd, std::string* output, bool* ended,
                const std::function<bool(const std::string&)>& done,
                std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (!done(*output)) {
    // Once the output has ended this returns true whether done holds or not; callers tell the
    // cases apart by *ended and the output.
    if (*ended) return true;
    // Output that never stops must not keep the wait going past its time.
    if (Clock::now() >= deadline) return false;
    pollfd ready_fd{fd, POLLIN, 0};
    int ready = poll(&ready_fd, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[65536];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {  // a pseudo-terminal reports EIO once its child is gone
      *ended = true;
      return true;
    }
    output->append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::string program_dir(const std::string& folder) {
  // PROGRAM_BIN_DIR ignores folder: with it set to D, every program is looked up in D; otherwise
  // in PROGRAM_DIR (or DEFAULT_PROGRAM_DIR)/folder.
  std::string side_by_side = env_or("PROGRAM_BIN_DIR", "");
  if (!side_by_side.empty()) return side_by_side;
  return env_or("PROGRAM_DIR", DEFAULT_PROGRAM_DIR) + "/" + folder;
}

bool programs_are_launched() { return !env_or("PROGRAM_LAUNCHER", "").empty(); }

std::vector<std::string> program_command(const std::string& folder,
                                         const std::string& name) {
  std::vector<std::string> command;
  // With a launcher the command is {launcher, path}, so the program's own path is always the last
  // word and callers append arguments after it.
  std::string launcher = env_or("PROGRAM_LAUNCHER", "");
  if (!launcher.empty()) command.push_back(launcher);
  command.push_back(program_dir(folder) + "/" + name +
                    env_or("PROGRAM_SUFFIX", ""));
  return command;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment,
                           const std::string& working_dir, bool close_stdout,
                           int error_fd) {
  // Ignoring SIGPIPE for the whole test process makes a write to an exited child fail in
  // write_input instead of ending the test.
  std::signal(SIGPIPE, SIG_IGN);
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(to_child[0], STDIN_FILENO);
    if (close_stdout) {
      close(STDOUT_FILENO);
    } else {
      dup2(from_child[1], STDOUT_FILENO);
    }
    if (error_fd >= 0) dup2(error_fd, STDERR_FILENO);
    close(to_child[0]);
    close(to_child[1]);
    close(from_child[0]);
    close(from_child[1]);
    for (const std::string& entry : environment) {
      // putenv keeps the given pointer rather than a copy; the strings are the caller's vector,
      // which this forked child keeps until exec.
      putenv(const_cast<char*>(entry.c_str()));
    }
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
    exec_command(command);
  }
  close(to_child[0]);
  close(from_child[1]);
  input_fd_ = to_child[1];
  output_fd_ = from_child[0];
  // With close_stdout the read end is closed and output marked ended, so read_until returns true
  // at once.
  if (close_stdout) {
    close(output_fd_);
    output_fd_ = -1;
    output_ended_ = true;
  }
}

ChildProcess::~ChildProcess() {
  close_input();
  if (output_fd_ >= 0) close(output_fd_);
  // A child never waited on is killed and reaped here, so no running program or zombie outlives
  // the object.
  if (pid_ > 0 && !waited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::write_input(const std::string& bytes) {
  return write_all(input_fd_, bytes);
}

void ChildProcess::close_input() {
  if (input_fd_ >= 0) close(input_fd_);
  input_fd_ = -1;
}

void ChildProcess::close_output() {
  if (output_fd_ >= 0) close(output_fd_);
  output_fd_ = -1;
  output_ended_ = true;
}

void ChildProcess::send_signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

bool ChildProcess::read_until(
    const std::function<bool(const std::string&)>& done,
    std::chrono::milliseconds timeout) {
  return test_support::read_until(output_fd_, &output_, &output_ended_, done,
                                  timeout);
}

bool ChildProcess::read_all(std::chrono::milliseconds timeout) {
  return read_until([](const std::string&) { return false; }, timeout);
}

ExitStatus ChildProcess::wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return ExitStatus{};
  // Set even when the wait times out, since wait_for_exit then kills and reaps the child itself.
  waited_ = true;
  return wait_for_exit(pid_, timeout);
}

ExitStatus run_with_stdout(const std::vector<std::string>& command, int fd,
                           std::chrono::milliseconds timeout) {
  pid_t pid = fork();
  if (pid == 0) {
    // When fd is already 1, dup2 would do nothing and the close would leave standard output
    // closed.
    if (fd != STDOUT_FILENO) {
      dup2(fd, STDOUT_FILENO);
      close(fd);
    }
    exec_command(command);
  }
  if (pid < 0) return ExitStatus{};
  return wait_for_exit(pid, timeout);
}

namespace {

RunResult run_with_errors_to(int error_fd,
                             const std::vector<std::string>& command,
                             const std::string& input,
                             const std::vector<std::string>& environment,
                             const std::string& working_dir,
                             std::chrono::milliseconds timeout) {
  ChildProcess child(command, environment, working_dir, false, error_fd);
  // Closing input right after writing gives the child end of file, so a program that reads to the
  // end can finish.
  child.write_input(input);
  child.close_input();
  child.read_all(timeout);
  RunResult result;
  // The wait gets its own full timeout after read_all's, so a run can last up to twice timeout.
  result.status = child.wait(timeout);
  result.output = child.output();
  return result;
}

}  // namespace

RunResult run_to_end(const std::vector<std::string>& command,
                     const std::string& input,
                     const std::vector<std::string>& environment,
                     const std::string& working_dir,
                     std::chrono::milliseconds timeout) {
  return run_with_errors_to(-1, command, input, environment, working_dir,
                            timeout);
}

// Standard error goes to a file rather than a second pipe, so that a child
// filling one stream while the test reads the other cannot stall.
RunResult run_keeping_errors(const std::vector<std::string>& command,
                             const std::string& input,
                             const std::vector<std::string>& environment,
                             const std::string& working_dir,
                             std::chrono::milliseconds timeout) {
  std::FILE* errors = std::tmpfile();
  if (errors == nullptr) return RunResult{};
  RunResult result = run_with_errors_to(fileno(errors), command, input,
                                        environment, working_dir, timeout);
  // The child wrote through its own descriptor, so the stream is rewound to the start before its
  // bytes are read back.
  std::rewind(errors);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, errors)) > 0) {
    result.errors.append(buffer, n);
  }
  std::fclose(errors);
  return result;
}

std::string describe(const ExitStatus& status) {
  if (status.exited) return "exit " + std::to_string(status.code);
  if (status.signal) return "signal " + std::to_string(status.signal);
  return "no exit (timed out)";
}

}  // namespace test_support
