// Runs gui_db_app against the recording orvexqt5 and collects what it did:
// its exit status, its standard output and error and the calls the library
// logged.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

namespace gui_db_app_test {

// The recording library's answers for one run.
struct Script {
  int init_result = 1;
  int shutdown_at = 0;  // the k-th shutdown test and later say yes; 0: never
  int exec_result = 0;
};

struct RecordedRun {
  test_support::ExitStatus status;
  std::string output;
  std::string errors;
  std::vector<std::string> calls;  // one logged line per call, in order
};

// Runs `program` with `arguments` on its command line.
RecordedRun run_recorded(const Script& script,
                         const std::string& program = "gui_db_app",
                         const std::vector<std::string>& arguments = {});

}  // namespace gui_db_app_test
