// gui_db_app on the real Qt orvexqt5, drawing off screen: the window it
// opens, the database file it leaves, and how it ends. Skipped when the Qt
// library was not built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "child_process.h"
#include "launch.h"
#include "scratch_dir.h"

namespace gui_db_app_tests {
namespace {

using test_support::describe;

// The 16 bytes every SQLite 3 database file starts with.
const std::string SQLITE_HEADER("SQLite format 3\0", 16);

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs gui_db_app in `work` on the offscreen platform, its window closed
// by the library soon after the event loop starts; the library writes its
// window title and debug pane to report.txt. With `file_limit_kib`, a
// shell starts it with files limited to that size (RLIMIT_FSIZE, SIGXFSZ
// ignored), so every write past it fails as on a full disk.
test_support::RunResult run_offscreen(const ScratchDir& work,
                                      int file_limit_kib = 0) {
  Launch launch = with_default_library("gui_db_app");
  if (file_limit_kib > 0) {
    launch.command.insert(
        launch.command.begin(),
        {"bash", "-c",
         "ulimit -f " + std::to_string(file_limit_kib) +
             " && trap '' XFSZ && exec \"$0\""});
  }
  launch.environment.push_back("QT_QPA_PLATFORM=offscreen");
  launch.environment.push_back("ORVEX_AUTOCLOSE_MS=300");
  launch.environment.push_back("ORVEX_REPORT=report.txt");
  return test_support::run_to_end(launch.command, "", launch.environment,
                                  work.path());
}

class GuiDbAppOnQt : public testing::Test {
 protected:
  void SetUp() override {
    if (!qt_library_built()) GTEST_SKIP() << "the Qt orvexqt5 was not built";
    ASSERT_FALSE(work_.path().empty());
  }
  ScratchDir work_;
};

TEST_F(GuiDbAppOnQt, ClosedWindowEndsTheRunLeavingACommittedDatabase) {
  test_support::RunResult run = run_offscreen(work_);
  EXPECT_EQ(describe(run.status), "exit 0");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(read_file(work_.file("DATA")).substr(0, SQLITE_HEADER.size()),
            SQLITE_HEADER);
  std::string report = read_file(work_.file("report.txt"));
  EXPECT_EQ(report.substr(0, report.find('\n')),
            "window title: vEduv Qt5 Console / DEBUG");
  EXPECT_EQ(report.find("error:"), std::string::npos) << report;
  EXPECT_NE(report.find("./DATA committed"), std::string::npos) << report;
}

TEST_F(GuiDbAppOnQt, ExistingDatabaseIsOpenedAgain) {
  ASSERT_EQ(describe(run_offscreen(work_).status), "exit 0");
  std::uintmax_t first_size = std::filesystem::file_size(work_.file("DATA"));
  ASSERT_EQ(describe(run_offscreen(work_).status), "exit 0");
  std::string report = read_file(work_.file("report.txt"));
  EXPECT_EQ(report.find("error:"), std::string::npos) << report;
  EXPECT_GE(std::filesystem::file_size(work_.file("DATA")), first_size);
}

// A directory where the database file belongs cannot be opened: the
// library says so and the run still ends normally.
TEST_F(GuiDbAppOnQt, DatabaseThatCannotBeOpenedIsReportedNotFatal) {
  std::filesystem::create_directory(work_.file("DATA"));
  test_support::RunResult run = run_offscreen(work_);
  EXPECT_EQ(describe(run.status), "exit 0");
  std::string report = read_file(work_.file("report.txt"));
  EXPECT_NE(report.find("error: cannot open ./DATA"), std::string::npos)
      << report;
}

// A write that fails (here: past a file size limit that the report still
// fits in) leaves no empty DATA behind and never touches an existing one.
TEST_F(GuiDbAppOnQt, DatabaseThatCannotBeWrittenLeavesNoNewFile) {
  if (test_support::programs_are_launched()) {
    GTEST_SKIP() << "the file size limit is set by a Linux shell";
  }
  struct Row {
    int line;
    bool data_exists_before;
    const char* error;
  };
  const Row rows[] = {
      // The new file's schema is written at commit, and fails there.
      {__LINE__, false, "error: cannot commit ./DATA: "},
      // The existing file's journal cannot be written.
      {__LINE__, true, "error: cannot open ./DATA: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    if (row.data_exists_before) {
      ASSERT_EQ(describe(run_offscreen(work).status), "exit 0");
    }
    std::string before = read_file(work.file("DATA"));
    EXPECT_EQ(describe(run_offscreen(work, 3).status), "exit 0");
    std::string report = read_file(work.file("report.txt"));
    EXPECT_NE(report.find(row.error), std::string::npos) << report;
    EXPECT_EQ(std::filesystem::exists(work.file("DATA")),
              row.data_exists_before);
    EXPECT_EQ(read_file(work.file("DATA")), before);
    EXPECT_FALSE(std::filesystem::exists(work.file("DATA-journal")));
  }
}

TEST_F(GuiDbAppOnQt, NoDisplayMeansAFailedStart) {
  if (test_support::programs_are_launched()) {
    GTEST_SKIP() << "a Windows build always has a display";
  }
  Launch launch = with_default_library("gui_db_app");
  launch.environment = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="};
  test_support::RunResult run = test_support::run_to_end(
      launch.command, "", launch.environment, work_.path());
  EXPECT_EQ(describe(run.status), "exit 1");
  EXPECT_FALSE(std::filesystem::exists(work_.file("DATA")));
}

}  // namespace
}  // namespace gui_db_app_tests
