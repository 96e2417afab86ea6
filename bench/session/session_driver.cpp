// session_driver: times an interactive program over a script, fed in
// lockstep (lockstep.h), and prints one line of key=value results:
//   median_wall_ms min_wall_ms median_cpu_ms peak_rss_kb runs
// Usage:
//   session_driver [--runs N] [--warmup N] [--prompt TEXT]
//                  [--transcript FILE] SCRIPT -- COMMAND [ARGS...]
// SCRIPT holds one line per query; --prompt '' writes them all at once.
// Exits 1 when a run fails to end by itself with exit code 0.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lockstep.h"

namespace {

// A session that runs this long has hung on a missing prompt.
constexpr int TIMEOUT_MS = 60000;

struct Options {
  int runs = 10;
  int warmup = 2;
  std::string prompt = "?- ";
  std::string transcript;
  std::string script;
  std::vector<std::string> command;
};

[[noreturn]] void usage() {
  std::cerr << "usage: session_driver [--runs N] [--warmup N] [--prompt TEXT]"
               " [--transcript FILE] SCRIPT -- COMMAND [ARGS...]\n";
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  int k = 1;
  for (; k < argc && std::string(argv[k]) != "--"; ++k) {
    std::string flag = argv[k];
    bool has_value = k + 1 < argc;
    if (flag == "--runs" && has_value) o.runs = std::atoi(argv[++k]);
    else if (flag == "--warmup" && has_value) o.warmup = std::atoi(argv[++k]);
    else if (flag == "--prompt" && has_value) o.prompt = argv[++k];
    else if (flag == "--transcript" && has_value) o.transcript = argv[++k];
    else if (o.script.empty()) o.script = flag;
    else usage();
  }
  for (++k; k < argc; ++k) o.command.push_back(argv[k]);
  if (o.script.empty() || o.command.empty() || o.runs < 1) usage();
  return o;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  if (!in) usage();
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bench::lockstep::RunResult run_checked(const Options& o,
                                const std::vector<std::string>& lines) {
  bench::lockstep::RunResult r = bench::lockstep::run_session(o.command, lines, o.prompt, TIMEOUT_MS);
  if (!r.completed || r.exit_code != 0) {
    std::cerr << "session_driver: " << o.command[0]
              << (r.completed ? " exited with " + std::to_string(r.exit_code)
                              : std::string(" did not end by itself"))
              << "\n";
    std::exit(1);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  // A program that has already exited must cost a failed write, not us.
  ::signal(SIGPIPE, SIG_IGN);
  Options o = parse(argc, argv);
  std::vector<std::string> lines = read_lines(o.script);
  for (int k = 0; k < o.warmup; ++k) run_checked(o, lines);
  std::vector<double> wall;
  std::vector<double> cpu;
  long peak_rss_kb = 0;
  for (int k = 0; k < o.runs; ++k) {
    bench::lockstep::RunResult r = run_checked(o, lines);
    if (k == 0 && !o.transcript.empty()) {
      std::ofstream(o.transcript, std::ios::binary) << r.output;
    }
    wall.push_back(r.wall_ms);
    cpu.push_back(r.cpu_ms);
    peak_rss_kb = std::max(peak_rss_kb, r.peak_rss_kb);
  }
  std::printf("median_wall_ms=%.3f min_wall_ms=%.3f median_cpu_ms=%.3f "
              "peak_rss_kb=%ld runs=%d\n",
              median(wall), *std::min_element(wall.begin(), wall.end()),
              median(cpu), peak_rss_kb, o.runs);
  return 0;
}
