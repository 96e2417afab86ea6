// One run of an interactive program fed a script in lockstep: each line is
// written only once the program has answered the previous one with a fresh
// prompt. A program that reads one query per read() so gets exactly one
// line per read, and every program measured pays the same round trips.
#pragma once

#include <string>
#include <vector>

namespace bench::lockstep {

struct RunResult {
  bool completed = false;  // exited by itself within the time limit
  int exit_code = -1;      // its exit status when completed
  double wall_ms = 0;      // from spawn until it was reaped
  double cpu_ms = 0;       // its user and system time
  long peak_rss_kb = 0;    // its peak resident set before the last line
                           // (0 without a prompt to wait at)
  std::string output;      // all it wrote to standard output
};

// Runs `command` and feeds it `lines`, each with a newline. With a prompt,
// waits before the first line and after each for the output to end with
// it; with an empty prompt, writes every line at once. After the last line
// standard input is closed and the output read to its end. A program still
// running after `timeout_ms` is killed and reported as not completed.
RunResult run_session(const std::vector<std::string>& command,
                      const std::vector<std::string>& lines,
                      const std::string& prompt, int timeout_ms);

}  // namespace bench::lockstep
