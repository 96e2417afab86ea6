#include "lockstep.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "child_process.h"

namespace bench::lockstep {

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double ms_of(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 +
         static_cast<double>(t.tv_usec) / 1e3;
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Appends one read's worth of output; false at its end or on timeout.
bool read_some(int fd, std::string& output, Clock::time_point deadline) {
  int left = static_cast<int>(ms_between(Clock::now(), deadline));
  if (left <= 0) return false;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, left) <= 0) return false;
  char buffer[65536];
  ssize_t n;
  do {
    n = ::read(fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  output.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Reads until the output written since `from` ends with the prompt.
bool await_prompt(int fd, std::string& output, std::size_t from,
                  const std::string& prompt, Clock::time_point deadline) {
  while (output.size() < from + prompt.size() || !ends_with(output, prompt)) {
    if (!read_some(fd, output, deadline)) return false;
  }
  return true;
}

// The peak resident set of a running process (VmHWM), 0 when unknown.
// Its rusage cannot serve: the size of the process that spawned it, before
// its exec, counts there as well.
long peak_rss_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string word; status >> word;) {
    long kb = 0;
    if (word == "VmHWM:" && status >> kb) return kb;
  }
  return 0;
}

// Feeds the lines; with a prompt, notes the peak RSS when the program
// waits for the last line, which is where its work is done. Returns the
// time taken by that look, which is no part of the program's.
double feed(pid_t pid, int input, int output, const std::vector<std::string>& lines,
            const std::string& prompt, Clock::time_point deadline, RunResult& result) {
  std::string& transcript = result.output;
  double looking_ms = 0;
  if (!prompt.empty() && !await_prompt(output, transcript, 0, prompt, deadline)) return 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!prompt.empty() && k + 1 == lines.size()) {
      const Clock::time_point before = Clock::now();
      result.peak_rss_kb = peak_rss_kb(pid);
      looking_ms = ms_between(before, Clock::now());
    }
    std::size_t from = transcript.size();
    if (!test_support::write_all(input, lines[k] + "\n")) break;
    if (!prompt.empty() && !await_prompt(output, transcript, from, prompt, deadline)) break;
  }
  return looking_ms;
}

}  // namespace

RunResult run_session(const std::vector<std::string>& command,
                      const std::vector<std::string>& lines,
                      const std::string& prompt, int timeout_ms) {
  RunResult result;
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(timeout_ms);
  int input = -1;
  int output = -1;
  pid_t pid = test_support::spawn(command, &input, &output);
  if (pid < 0) {
    ::close(input);
    ::close(output);
    return result;
  }
  double looking_ms = feed(pid, input, output, lines, prompt, deadline, result);
  ::close(input);
  while (read_some(output, result.output, deadline)) {
  }
  ::close(output);
  const bool in_time = Clock::now() < deadline;
  if (!in_time) ::kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  result.wall_ms = ms_between(start, Clock::now()) - looking_ms;
  result.cpu_ms = ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
  result.completed = in_time && WIFEXITED(status);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace bench::lockstep
