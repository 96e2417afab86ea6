/*
 * Assembles the command and environment that start a test program with a chosen orvexqt5, and says
 * whether the library with a window can run here. with_recording_library is the only function that
 * touches files: natively it only sets an environment entry, while under a launcher it copies the
 * program and the recording DLL into `work_dir` and points the command at the copy.
 */
#include "launch.h"

#include <cstdlib>
#include <filesystem>

#include "child_process.h"

namespace gui_db_app_test {

namespace {

const char* const PROGRAM_FOLDER = "gui_db_app";
const char* const RECORDING_FOLDER = "orvexqt5/recording";
const char* const QT_FOLDER = "orvexqt5/qt";
const char* const WIN32_FOLDER = "orvexqt5/win32";

// "orvexqt5.dll" under a launcher and "liborvexqt5.so" natively; both the copy and the
// built-library check use this name.
std::string library_file_name() {
  return test_support::programs_are_launched() ? "orvexqt5.dll"
                                               : "liborvexqt5.so";
}

}  // namespace

Launch with_recording_library(const std::string& program,
                              const std::string& work_dir) {
  namespace fs = std::filesystem;
  Launch launch{test_support::program_command(PROGRAM_FOLDER, program), {}};
  std::string library_dir = test_support::program_dir(RECORDING_FOLDER);
  if (!test_support::programs_are_launched()) {
    launch.environment.push_back("LD_LIBRARY_PATH=" + library_dir);
    return launch;
  }
  // The command's last element is taken as the program file: it is copied and then replaced by the
  // copy's path.
  fs::path original = launch.command.back();
  fs::path copy = fs::path(work_dir) / original.filename();
  // Default copy options fail with an exception when the target exists, so each `work_dir` can
  // serve only one launch.
  fs::copy_file(original, copy);
  fs::copy_file(fs::path(library_dir) / library_file_name(),
                fs::path(work_dir) / library_file_name());
  launch.command.back() = copy.string();
  return launch;
}

Launch with_default_library(const std::string& program) {
  return {test_support::program_command(PROGRAM_FOLDER, program), {}};
}

bool window_library_built() {
  std::string folder =
      test_support::programs_are_launched() ? WIN32_FOLDER : QT_FOLDER;
  return std::filesystem::exists(test_support::program_dir(folder) + "/" +
                                 library_file_name());
}

bool launched_with_display() {
  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display.
  return test_support::programs_are_launched() && display != nullptr &&
         *display != '\0';
}

std::string why_no_window_library() {
  // Checked first, so an unbuilt library is reported even under wine without a display; an empty
  // answer means the window library can run.
  if (!window_library_built()) return "the orvexqt5 with a window was not built";
  if (test_support::programs_are_launched() && !launched_with_display()) {
    return "no display for wine: these run in the virtual display stage";
  }
  return {};
}

}  // namespace gui_db_app_test
