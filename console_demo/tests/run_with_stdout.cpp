/*
 * Forks a child that puts `fd` on standard output, restores the default SIGPIPE action and execs
 * the command, leaving with 127 if exec fails. The parent polls waitpid every 2 ms until the
 * deadline; past it, the child is killed and reaped and a default ExitStatus is returned, as after
 * a failed fork.
 */
#include "run_with_stdout.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace {

[[noreturn]] void exec_with_stdout(const std::vector<std::string>& command,
                                   int fd) {
  if (fd != STDOUT_FILENO) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
  // An ignored SIGPIPE stays ignored across exec, so the child must reset it to meet a broken pipe
  // as a shell would run it.
  std::signal(SIGPIPE, SIG_DFL);
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // _exit skips the atexit handlers and stdio flushes of the forked copy of the test.
  _exit(127);
}

test_support::ExitStatus decode(int raw) {
  test_support::ExitStatus status;
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  return status;
}

}  // namespace

test_support::ExitStatus run_with_stdout(
    const std::vector<std::string>& command, int fd,
    std::chrono::milliseconds timeout) {
  pid_t pid = fork();
  if (pid == 0) exec_with_stdout(command, fd);
  if (pid < 0) return {};
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int raw = 0;
  while (waitpid(pid, &raw, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // Reaping the killed child keeps it from staying a zombie.
      waitpid(pid, &raw, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return decode(raw);
}
