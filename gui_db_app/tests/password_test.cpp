// A password set through the API shows nowhere an orvexqt5 writes: not in
// the recording library's call log, not in the report of the window and
// debug pane of the library with a window (Qt or Win32), not on the
// standard streams, and in no file the run leaves behind. They show its
// length instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "child_process.h"
#include "launch.h"
#include "scratch_dir.h"

namespace gui_db_app_test {
namespace {

// What password_probe passes.
const std::string PASSWORD = "Pw-S3cret-XYZZY";
const char* const PROBE = "orvexqt5_password_probe";

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::set<std::filesystem::path> files_in(const std::string& dir) {
  std::set<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files.insert(entry.path());
  }
  return files;
}

// Runs the probe in `work` and expects the password in none of its output
// and none of the files the run left in `work` (a program copied there
// beforehand holds it, of course); returns the file `shown`, which must
// hold the password's length.
std::string run_probe(Launch launch, const ScratchDir& work,
                      const std::string& shown) {
  const std::set<std::filesystem::path> before = files_in(work.path());
  test_support::RunResult run =
      test_support::run_to_end(launch.command, "", launch.environment, work.path());
  EXPECT_EQ(test_support::describe(run.status), "exit 0") << run.output;
  EXPECT_EQ(run.output.find(PASSWORD), std::string::npos) << run.output;
  for (const std::filesystem::path& file : files_in(work.path())) {
    if (before.count(file)) continue;
    SCOPED_TRACE(file.string());
    EXPECT_EQ(read_file(file).find(PASSWORD), std::string::npos);
  }
  return read_file(work.file(shown));
}

TEST(PasswordIsNeverWritten, RecordingLibraryLogsItsLength) {
  ScratchDir work;
  ASSERT_FALSE(work.path().empty());
  Launch launch = with_recording_library(PROBE, work.path());
  launch.environment.push_back("ORVEX_LOG=" + work.file("calls.log"));
  std::string log = run_probe(launch, work, "calls.log");
  EXPECT_NE(log.find("ZOdudUdDatabaseSetPassword(9, <15 bytes>, 15)\n"),
            std::string::npos)
      << log;
}

TEST(PasswordIsNeverWritten, WindowLibraryShowsItsLength) {
  std::string no_window = why_no_window_library();
  if (!no_window.empty()) GTEST_SKIP() << no_window;
  ScratchDir work;
  ASSERT_FALSE(work.path().empty());
  Launch launch = with_default_library(PROBE);
  launch.environment.push_back("QT_QPA_PLATFORM=offscreen");
  launch.environment.push_back("ORVEX_REPORT=report.txt");
  std::string report = run_probe(launch, work, "report.txt");
  EXPECT_NE(report.find("<15 bytes>"), std::string::npos) << report;
  // The alias the probe sets, not the path, names the database.
  for (const char* said : {"ZOdudUdDatabaseOpen(1)\nprobe alias open\n",
                           "ZOdudUdDatabaseCommit(1)\nprobe alias committed\n",
                           "ZOdudUdDatabaseClose(1)\nprobe alias closed\n"}) {
    EXPECT_NE(report.find(said), std::string::npos) << said << report;
  }
}

}  // namespace
}  // namespace gui_db_app_test
