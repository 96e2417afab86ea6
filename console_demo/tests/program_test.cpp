// The built program, run as a child process: its exact bytes and exit code
// wherever its standard output leads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using test_support::describe;
using test_support::ExitStatus;

constexpr auto TIMEOUT = std::chrono::seconds(60);

const std::string EXPECTED_OUTPUT =
    "Summe: 6.\r\n"
    "Prioritaet:\r\n"
    "7.\r\n"
    "9.\r\n"
    "2.5\r\n"
    "String-Konkatenation: Hallo vEduv\r\n"
    "5.\r\n"
    "ohne NewLine bis hier\r\n";

std::vector<std::string> demo_command() {
  return test_support::program_command("console_demo", "console_demo");
}

void expect_clean_exit(const ExitStatus& status) {
  EXPECT_TRUE(status.exited && status.code == 0) << describe(status);
}

std::string read_whole_file(int fd) {
  std::string bytes;
  char chunk[4096];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) {
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

TEST(ConsoleDemoProgram, WritesItsLinesToAPipe) {
  test_support::RunResult run = test_support::run_to_end(demo_command());
  EXPECT_EQ(run.output, EXPECTED_OUTPUT);
  expect_clean_exit(run.status);
}

TEST(ConsoleDemoProgram, WritesItsLinesToAFile) {
  std::string path = testing::TempDir() + "console_demo_XXXXXX";
  int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0) << path;
  unlink(path.c_str());
  expect_clean_exit(test_support::run_with_stdout(demo_command(), fd, TIMEOUT));
  EXPECT_EQ(read_whole_file(fd), EXPECTED_OUTPUT);
  close(fd);
}

// Every write fails; the program still ends normally.
TEST(ConsoleDemoProgram, ExitsCleanlyWithStandardOutputClosed) {
  test_support::ChildProcess child(demo_command(), {}, "",
                                   /*close_stdout=*/true);
  child.close_input();
  expect_clean_exit(child.wait(TIMEOUT));
}

// The reader is gone before the first write, so each write meets a broken
// pipe; that must not kill the program.
TEST(ConsoleDemoProgram, SurvivesAPipeWithoutReader) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  ExitStatus status =
      test_support::run_with_stdout(demo_command(), ends[1], TIMEOUT);
  close(ends[1]);
  expect_clean_exit(status);
}

}  // namespace
