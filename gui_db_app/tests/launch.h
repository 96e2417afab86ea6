// How a test starts gui_db_app (or a variant of it) with the orvexqt5
// library it wants. Natively the recording library is picked with
// LD_LIBRARY_PATH, which comes before the program's RUNPATH. A Windows
// build (run through PROGRAM_LAUNCHER, e.g. wine) loads the DLL beside the
// program first, so there the program and the chosen DLL are copied into
// the test's working directory and run from it.
#pragma once

#include <string>
#include <vector>

namespace gui_db_app_tests {

struct Launch {
  std::vector<std::string> command;
  std::vector<std::string> environment;  // "NAME=value" entries to add
};

// `program` with the recording library. REQUIRES: `work_dir` exists; under
// a launcher it receives copies of the program and the DLL.
Launch with_recording_library(const std::string& program,
                              const std::string& work_dir);

// `program` with the library it loads by itself: the Qt one when built.
Launch with_default_library(const std::string& program);

// True when the Qt library was built (in this build or PROGRAM_DIR's).
bool qt_library_built();

}  // namespace gui_db_app_tests
