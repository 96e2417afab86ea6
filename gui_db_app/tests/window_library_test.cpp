// gui_db_app on the orvexqt5 with a window: Qt natively, drawing off
// screen; Win32 in a Windows build, under wine on a virtual display. The
// window it opens (through the library's report), the database file it
// leaves, and how it ends. Skipped where that library cannot run
// (why_no_window_library).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "child_process.h"
#include "launch.h"
#include "scratch_dir.h"

namespace gui_db_app_test {
namespace {

using test_support::describe;

// The 16 bytes every SQLite 3 database file starts with.
const std::string SQLITE_HEADER("SQLite format 3\0", 16);

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs gui_db_app in `work`, its window closed by the library soon after
// the event loop starts; the library writes its window title, status bar
// and debug pane to report.txt. With `file_limit_kib`, a shell starts it
// with files limited to that size (RLIMIT_FSIZE, SIGXFSZ ignored), so every
// write past it fails as on a full disk. With `close_at_test`, the window
// counts as closed from that shutdown test on (ORVEX_CLOSE_AT_TEST), which
// cuts the run short there.
test_support::RunResult run_closing_soon(const ScratchDir& work,
                                         int file_limit_kib = 0,
                                         int close_at_test = 0) {
  Launch launch = with_default_library("gui_db_app");
  if (file_limit_kib > 0) {
    launch.command.insert(
        launch.command.begin(),
        {"bash", "-c",
         "ulimit -f " + std::to_string(file_limit_kib) +
             " && trap '' XFSZ && exec \"$0\" \"$@\""});
  }
  launch.environment.push_back("QT_QPA_PLATFORM=offscreen");
  launch.environment.push_back("ORVEX_AUTOCLOSE_MS=300");
  launch.environment.push_back("ORVEX_REPORT=report.txt");
  if (close_at_test > 0) {
    launch.environment.push_back("ORVEX_CLOSE_AT_TEST=" +
                                 std::to_string(close_at_test));
  }
  return test_support::run_to_end(launch.command, "", launch.environment,
                                  work.path());
}

// What the report says after "status bar: ": the status bar's text when
// the window closed.
std::string status_bar(const std::string& report) {
  const std::string label = "\nstatus bar: ";
  std::size_t start = report.find(label);
  if (start == std::string::npos) return "(no status bar in the report)";
  start += label.size();
  return report.substr(start, report.find('\n', start) - start);
}

// What the host's sqlite3 prints for `sql` on the database `file`.
std::string sqlite_answer(const std::string& file, const std::string& sql) {
  test_support::RunResult run =
      test_support::run_to_end({"sqlite3", "-batch", file, sql});
  EXPECT_EQ(describe(run.status), "exit 0") << run.output;
  return run.output;
}

class GuiDbAppOnWindowLibrary : public testing::Test {
 protected:
  void SetUp() override {
    std::string no_window = why_no_window_library();
    if (!no_window.empty()) GTEST_SKIP() << no_window;
    ASSERT_FALSE(work_.path().empty());
  }
  ScratchDir work_;
};

TEST_F(GuiDbAppOnWindowLibrary, ClosedWindowEndsTheRunLeavingACommittedDatabase) {
  test_support::RunResult run = run_closing_soon(work_);
  EXPECT_EQ(describe(run.status), "exit 0");
  EXPECT_EQ(read_file(work_.file("DATA")).substr(0, SQLITE_HEADER.size()),
            SQLITE_HEADER);
  std::string report = read_file(work_.file("report.txt"));
  EXPECT_EQ(report.substr(0, report.find('\n')),
            "window title: vEduv Qt5 Console / DEBUG");
  EXPECT_EQ(report.find("error:"), std::string::npos) << report;
  EXPECT_EQ(status_bar(report), "Program finished - close the window to exit");
  EXPECT_NE(report.find("\n./DATA committed\n"), std::string::npos) << report;
  EXPECT_NE(report.find("ZOdudUdDatabaseClose(1)\n./DATA closed\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\nZOdudUdExec() -> 0\nZOdudUdShutdown()\n"),
            std::string::npos)
      << report;
}

// Each run adds its row to the same table, and the file stays sound.
TEST_F(GuiDbAppOnWindowLibrary, ExistingDatabaseIsOpenedAgainAndGetsARow) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_EQ(describe(run_closing_soon(work_).status), "exit 0");
    std::string report = read_file(work_.file("report.txt"));
    EXPECT_EQ(report.find("error:"), std::string::npos) << report;
    EXPECT_EQ(sqlite_answer(work_.file("DATA"), "PRAGMA integrity_check"),
              "ok\n");
    EXPECT_EQ(sqlite_answer(work_.file("DATA"),
                            "SELECT count(*) FROM session_log"),
              std::to_string(run) + "\n");
  }
  EXPECT_EQ(sqlite_answer(work_.file("DATA"), ".schema"),
            "CREATE TABLE session_log(opened_at TEXT NOT NULL);\n");
}

// A DATA that is no database file cannot be opened: a directory, or a
// named pipe (FIFO), which must be refused at once rather than waited on
// for a writer. The library says so at each database step and the run
// still ends normally, leaving DATA as it was. The status bar keeps the
// reason, the failed opening, until the window closes: what follows from
// it and the program's finish do not cover it.
TEST_F(GuiDbAppOnWindowLibrary, DatabaseThatCannotBeOpenedIsReportedNotFatal) {
  struct Row {
    int line;
    const char* what;
    bool (*make)(const std::string& path);
    std::string reason;
  };
  const Row rows[] = {
      {__LINE__, "a directory",
       [](const std::string& path) { return std::filesystem::create_directory(path); },
       "unable to open database file"},
      {__LINE__, "a named pipe",
       [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
       "disk I/O error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    ASSERT_TRUE(row.make(work.file("DATA")));
    auto kind_before = std::filesystem::status(work.file("DATA")).type();
    test_support::RunResult run = run_closing_soon(work);
    EXPECT_EQ(describe(run.status), "exit 0");
    EXPECT_EQ(std::filesystem::status(work.file("DATA")).type(), kind_before);
    std::string report = read_file(work.file("report.txt"));
    EXPECT_NE(report.find("ZOdudUdDatabaseOpen(1)\nerror: cannot open ./DATA: " +
                          row.reason + "\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("ZOdudUdDatabaseCommit(1)\n"
                          "error: ./DATA has no transaction to commit\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("ZOdudUdDatabaseClose(1)\nerror: ./DATA is not open\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("ZOdudUdMarkProgramFinished()\n"), std::string::npos)
        << report;
    EXPECT_EQ(status_bar(report), "cannot open ./DATA: " + row.reason);
  }
}

// A write that fails (here: past a file size limit that the report still
// fits in) leaves no empty DATA behind and never touches an existing one.
TEST_F(GuiDbAppOnWindowLibrary, DatabaseThatCannotBeWrittenLeavesNoNewFile) {
  if (test_support::programs_are_launched()) {
    GTEST_SKIP() << "the file size limit is set by a Linux shell";
  }
  struct Row {
    int line;
    bool data_exists_before;
    const char* error;
    std::string status;  // how the status bar starts when the window closes
  };
  const Row rows[] = {
      // The new file's schema is written at commit, and fails there.
      {__LINE__, false, "error: cannot commit ./DATA: ", "cannot commit ./DATA: "},
      // The existing file's journal cannot be written.
      {__LINE__, true, "error: cannot open ./DATA: ", "cannot open ./DATA: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    if (row.data_exists_before) {
      ASSERT_EQ(describe(run_closing_soon(work).status), "exit 0");
    }
    std::string before = read_file(work.file("DATA"));
    EXPECT_EQ(describe(run_closing_soon(work, 3).status), "exit 0");
    std::string report = read_file(work.file("report.txt"));
    EXPECT_NE(report.find(row.error), std::string::npos) << report;
    EXPECT_EQ(status_bar(report).substr(0, row.status.size()), row.status);
    EXPECT_EQ(std::filesystem::exists(work.file("DATA")),
              row.data_exists_before);
    EXPECT_EQ(read_file(work.file("DATA")), before);
    EXPECT_FALSE(std::filesystem::exists(work.file("DATA-journal")));
  }
}

// A run cut short by closing the window between two steps ends with code 0
// and keeps only what was committed: a DATA the run made is gone unless the
// commit came first; one that was there keeps its rows and no more. The
// 11th shutdown test follows the opening, the 12th the commit
// (call_sequence_test.cpp counts them).
TEST_F(GuiDbAppOnWindowLibrary, RunCutShortKeepsOnlyWhatWasCommitted) {
  struct Row {
    int line;
    bool data_exists_before;
    int close_at_test;
    const char* last_step;  // the debug pane's lines before the closing
    const char* rows_after;  // session_log's rows; null: no DATA at all
  };
  const char* const OPENED = "ZOdudUdDatabaseOpen(1)\n./DATA open\n";
  const char* const COMMITTED = "ZOdudUdDatabaseCommit(1)\n./DATA committed\n";
  const Row rows[] = {
      {__LINE__, false, 11, OPENED, nullptr},
      {__LINE__, false, 12, COMMITTED, "1\n"},
      {__LINE__, true, 11, OPENED, "1\n"},
      {__LINE__, true, 12, COMMITTED, "2\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    if (row.data_exists_before) {
      ASSERT_EQ(describe(run_closing_soon(work).status), "exit 0");
    }
    EXPECT_EQ(describe(run_closing_soon(work, 0, row.close_at_test).status),
              "exit 0");
    std::string report = read_file(work.file("report.txt"));
    EXPECT_NE(report.find(std::string(row.last_step) +
                          "ZOdudUdShutdownRequested() -> 1\n"
                          "ZOdudUdShutdown()\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("error:"), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists(work.file("DATA-journal")));
    ASSERT_EQ(std::filesystem::exists(work.file("DATA")), row.rows_after != nullptr);
    if (row.rows_after == nullptr) continue;
    EXPECT_EQ(sqlite_answer(work.file("DATA"), "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(sqlite_answer(work.file("DATA"), "SELECT count(*) FROM session_log"),
              row.rows_after);
  }
}

// The program leaves the console quiet: Qt's own warnings, such as the one
// for a session without XDG_RUNTIME_DIR and the offscreen platform's note
// on size hints, go to the debug pane as "qt: " lines instead.
TEST_F(GuiDbAppOnWindowLibrary, QtsOwnWarningsGoToTheDebugPaneNotTheConsole) {
  if (test_support::programs_are_launched()) GTEST_SKIP() << "Qt's warnings: Qt only";
  Launch launch = with_default_library("gui_db_app");
  launch.environment = {"QT_QPA_PLATFORM=offscreen", "ORVEX_AUTOCLOSE_MS=300",
                        "ORVEX_REPORT=report.txt", "XDG_RUNTIME_DIR="};
  test_support::RunResult run = test_support::run_keeping_errors(
      launch.command, "", launch.environment, work_.path());
  EXPECT_EQ(describe(run.status), "exit 0");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
  std::string report = read_file(work_.file("report.txt"));
  for (const char* line : {"\nqt: QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '",
                           "\nqt: This plugin does not support propagateSizeHints()\n"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(report.find(line), std::string::npos) << report;
  }
}

// A display number that no X server serves here: its socket is missing.
std::string dead_display() {
  for (int number = 4711; number < 4800; ++number) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      return ":" + std::to_string(number);
    }
  }
  return ":4711";
}

// Without a display, or with one that cannot be reached, the library does
// not start: gui_db_app ends with exit code 1, makes no DATA, and the
// library says why in one line on the standard error (Qt would abort the
// process instead, were it left to find out by itself). Under wine only the
// first case applies, and only in a session started without a display.
TEST(GuiDbAppWithoutDisplay, LibraryDoesNotStartSaysWhyAndMakesNoDatabase) {
  if (!window_library_built()) {
    GTEST_SKIP() << "the orvexqt5 with a window was not built";
  }
  if (launched_with_display()) GTEST_SKIP() << "wine's session has a display";
  struct Row {
    int line;
    bool qt_only;
    std::vector<std::string> environment;
    std::string reason;  // what the line says after the library's prefix
  };
  const std::string dead = dead_display();
  const Row rows[] = {
      {__LINE__, false, {},
       test_support::programs_are_launched()
           ? "the system made no window (is there a display?): "
           : "no display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set"},
      {__LINE__, true, {"DISPLAY=" + dead},
       "could not connect to display " + dead},
      {__LINE__, true, {"QT_QPA_PLATFORM=no-such-platform"},
       "Could not find the Qt platform plugin \"no-such-platform\""},
      // Qt 5 takes X11 unless QT_QPA_PLATFORM names Wayland.
      {__LINE__, true, {"WAYLAND_DISPLAY=no-such-compositor"},
       "could not connect to display (DISPLAY is not set)"},
      {__LINE__, true,
       {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=no-such-compositor"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    if (row.qt_only && test_support::programs_are_launched()) continue;
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    Launch launch = with_default_library("gui_db_app");
    launch.environment = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=",
                          "XDG_SESSION_TYPE="};
    launch.environment.insert(launch.environment.end(), row.environment.begin(),
                              row.environment.end());
    test_support::RunResult run = test_support::run_keeping_errors(
        launch.command, "", launch.environment, work.path());
    EXPECT_EQ(describe(run.status), "exit 1");
    EXPECT_FALSE(std::filesystem::exists(work.file("DATA")));
    EXPECT_EQ(run.output, "");
    const std::string prefix = "orvexqt5: no window can be opened: ";
    EXPECT_EQ(run.errors.substr(0, prefix.size() + row.reason.size()),
              prefix + row.reason)
        << run.errors;
    // One line, ended as the platform ends lines.
    std::string line_end = test_support::programs_are_launched() ? "\r\n" : "\n";
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_EQ(run.errors.substr(run.errors.size() - std::min(run.errors.size(), line_end.size())),
              line_end) << run.errors;
  }
}

}  // namespace
}  // namespace gui_db_app_test
