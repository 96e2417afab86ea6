// The history file: the lines typed at the terminal, kept across runs.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "terminal_session.h"

namespace terminal_test {

namespace {

namespace fs = std::filesystem;

using HistoryTest = LineEditorTest;

TEST_F(HistoryTest, LastsAcrossRunsInAFileOnlyItsOwnerReads) {
  {
    auto runtime = start(LineInput::EDITED);
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "parent(X, anna)." + ENTER, "X = susan.");
    ASSERT_TRUE(type_at_prompt(*runtime, CTRL_D));
    auto status = runtime->wait(GUARD);
    EXPECT_TRUE(status.exited && status.code == 0) << test_support::describe(status);
  }
  fs::path file = home_ / ".prolog_runtime_history";
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0) << "no history file at " << file;
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, UP + ENTER, "X = susan.");
}

TEST_F(HistoryTest, VariableMovesTheFileOrTurnsItOff) {
  fs::path elsewhere = home_ / "elsewhere";
  struct Row {
    int line;
    std::string setting;
    fs::path expected_file;  // empty: no file anywhere
  } rows[] = {
      {__LINE__, "PROLOG_RUNTIME_HISTORY=" + elsewhere.string(), elsewhere},
      {__LINE__, "PROLOG_RUNTIME_HISTORY=", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    {
      auto runtime = start(LineInput::EDITED, {row.setting});
      ASSERT_TRUE(runtime);
      expect_answer(*runtime, "true." + ENTER, "true.");
      expect_answer(*runtime, UP + ENTER, "true.");
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(home_)) files.push_back(entry.path());
    if (row.expected_file.empty()) {
      EXPECT_TRUE(files.empty()) << files.front();
    } else {
      EXPECT_EQ(files, std::vector<fs::path>{row.expected_file});
      struct stat info {};
      ASSERT_EQ(stat(row.expected_file.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      fs::remove(row.expected_file);
    }
  }
}

}  // namespace

}  // namespace terminal_test
