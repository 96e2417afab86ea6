// How a test starts gui_db_app (or a variant of it) with the orvexqt5
// library it wants. Natively the recording library is picked with
// LD_LIBRARY_PATH, which comes before the program's RUNPATH. A Windows
// build (run through PROGRAM_LAUNCHER, e.g. wine) loads the DLL beside the
// program first, so there the program and the chosen DLL are copied into
// the test's working directory and run from it.
#pragma once

#include <string>
#include <vector>

namespace gui_db_app_test {

struct Launch {
  std::vector<std::string> command;
  std::vector<std::string> environment;  // "NAME=value" entries to add
};

// `program` with the recording library. REQUIRES: `work_dir` exists; under
// a launcher it receives copies of the program and the DLL.
Launch with_recording_library(const std::string& program,
                              const std::string& work_dir);

// `program` with the library it loads by itself: the one with a window
// when built.
Launch with_default_library(const std::string& program);

// True when the library with a window (Qt natively, Win32 in a Windows
// build) was built, in this build or PROGRAM_DIR's.
bool window_library_built();

// True when programs run under a launcher (wine) with a display.
bool launched_with_display();

// Empty when the library with a window (Qt natively, Win32 in a Windows
// build) can show its window here, else why not: it was not built, or a
// Windows build runs under wine with no display. (The Qt one draws off
// screen, so it needs none.)
std::string why_no_window_library();

}  // namespace gui_db_app_test
