/*
 * Starts a program on the recording orvexqt5 in a fresh scratch directory, with the Script's
 * answers passed as environment entries, and returns its exit status, its two standard streams and
 * the library's call log, one line per call.
 */
#include "recorded_run.h"

#include <fstream>

#include "launch.h"
#include "scratch_dir.h"

namespace gui_db_app_test {

namespace {

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  // getline drops each '\n'; a missing log file yields no lines.
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

}  // namespace

RecordedRun run_recorded(const Script& script, const std::string& program,
                         const std::vector<std::string>& arguments) {
  ScratchDir work;
  Launch launch = with_recording_library(program, work.path());
  launch.command.insert(launch.command.end(), arguments.begin(),
                        arguments.end());
  // A name relative to the working directory reads the same on every build.
  launch.environment.push_back("ORVEX_LOG=calls.log");
  // Values are sent as decimal text, so a shutdown_at of 0 reaches the library as "0".
  launch.environment.push_back("ORVEX_INIT_RESULT=" +
                               std::to_string(script.init_result));
  launch.environment.push_back("ORVEX_CLOSE_AT_TEST=" +
                               std::to_string(script.shutdown_at));
  launch.environment.push_back("ORVEX_EXEC_RESULT=" +
                               std::to_string(script.exec_result));
  test_support::RunResult result = test_support::run_keeping_errors(
      launch.command, "", launch.environment, work.path());
  // The log must be read here: `work` and every file in it are removed when this function returns.
  return {result.status, result.output, result.errors,
          read_lines(work.file("calls.log"))};
}

}  // namespace gui_db_app_test
