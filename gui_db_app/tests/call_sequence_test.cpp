// gui_db_app's calls into orvexqt5, as the recording library logs them: the
// order, the texts' exact bytes, and the exit code of every way a run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recorded_run.h"

namespace gui_db_app_test {
namespace {

using test_support::describe;

const char* const STARTED =
    R"(ZOdudUdInitialize("vEduv Qt5 Console / DEBUG") -> 1)";
const char* const NOT_SHUTTING_DOWN = "ZOdudUdShutdownRequested() -> 0";

// Every call of a run that nothing stops, ending in an event loop that
// returns `exec_result`. The recording library hands out session 7 and
// database 9 and writes a null text address as null, so "" below is an
// empty text at a real address.
std::vector<std::string> full_run(int exec_result) {
  return {
      STARTED,
      "ZOdudUdSetDebugVisible(0)",
      "ZOdudUdEnsureDefaultMenu()",
      "ZOdudUdShowWindow()",
      "ZOdudUdProcessEvents()",
      NOT_SHUTTING_DOWN,
      "ZOdudUdSessionCreate(0) -> 7",
      NOT_SHUTTING_DOWN,
      NOT_SHUTTING_DOWN,
      "ZOdudUdDatabaseCreate(0) -> 9",
      NOT_SHUTTING_DOWN,
      "ZOdudUdDatabaseSetSession(9, 7)",
      NOT_SHUTTING_DOWN,
      R"(ZOdudUdDatabaseSetPath(9, ".", 1) followed by DATA)",
      NOT_SHUTTING_DOWN,
      R"(ZOdudUdDatabaseSetDatabaseName(9, "DATA", 4))",
      NOT_SHUTTING_DOWN,
      R"(ZOdudUdDatabaseSetUserName(9, "", 0))",
      NOT_SHUTTING_DOWN,
      R"(ZOdudUdDatabaseSetPassword(9, <0 bytes>, 0))",
      NOT_SHUTTING_DOWN,
      R"(ZOdudUdDatabaseSetAlias(9, "", 0))",
      NOT_SHUTTING_DOWN,
      "ZOdudUdDatabaseOpen(9)",
      NOT_SHUTTING_DOWN,
      "ZOdudUdDatabaseCommit(9)",
      NOT_SHUTTING_DOWN,
      "ZOdudUdDatabaseClose(9)",
      NOT_SHUTTING_DOWN,
      "ZOdudUdMarkProgramFinished()",
      "ZOdudUdExec() -> " + std::to_string(exec_result),
      "ZOdudUdShutdown()",
  };
}

// The calls of a full run up to (not including) its `k`-th shutdown test.
std::vector<std::string> calls_before_test(int k) {
  std::vector<std::string> calls;
  int tests_seen = 0;
  for (const std::string& call : full_run(0)) {
    if (call == NOT_SHUTTING_DOWN && ++tests_seen == k) break;
    calls.push_back(call);
  }
  return calls;
}

TEST(GuiDbAppCalls, FullRunMakesEveryCallAndExitsWithTheEventLoopsCode) {
  struct Row {
    int line;
    Script script;
  };
  const Row rows[] = {
      {__LINE__, {.exec_result = 3}},
      {__LINE__, {.exec_result = 0}},
      {__LINE__, {.exec_result = 200}},
      // A request first seen after the 13th and last test never happens.
      {__LINE__, {.shutdown_at = 14, .exec_result = 5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    RecordedRun run = run_recorded(row.script);
    EXPECT_EQ(describe(run.status),
              "exit " + std::to_string(row.script.exec_result));
    EXPECT_EQ(run.calls, full_run(row.script.exec_result));
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
  }
}

// Arguments other than --help and --version (tests/command_line/) are not
// used: one line on the standard error says so, and the calls are those of
// a run without them.
TEST(GuiDbAppCalls, ArgumentsNotUsedAreNotedAndChangeNoCall) {
  RecordedRun run = run_recorded({.exec_result = 4}, "gui_db_app",
                                 {"DATA", "--title=other"});
  EXPECT_EQ(describe(run.status), "exit 4");
  EXPECT_EQ(run.calls, full_run(4));
  EXPECT_EQ(run.output, "");
  std::string line_end = test_support::programs_are_launched() ? "\r\n" : "\n";
  EXPECT_EQ(run.errors,
            "gui_db_app: arguments not used: it takes only --help and --version" +
                line_end);
}

TEST(GuiDbAppCalls, ShutdownRequestAtEachTestEndsTheRunWithCodeZero) {
  struct Row {
    int line;
    int test_number;
    const char* call_before_test;
  };
  const Row rows[] = {
      {__LINE__, 1, "ZOdudUdProcessEvents()"},
      {__LINE__, 2, "ZOdudUdSessionCreate(0) -> 7"},
      {__LINE__, 3, NOT_SHUTTING_DOWN},
      {__LINE__, 4, "ZOdudUdDatabaseCreate(0) -> 9"},
      {__LINE__, 5, "ZOdudUdDatabaseSetSession(9, 7)"},
      {__LINE__, 6, R"(ZOdudUdDatabaseSetPath(9, ".", 1) followed by DATA)"},
      {__LINE__, 7, R"(ZOdudUdDatabaseSetDatabaseName(9, "DATA", 4))"},
      {__LINE__, 8, R"(ZOdudUdDatabaseSetUserName(9, "", 0))"},
      {__LINE__, 9, R"(ZOdudUdDatabaseSetPassword(9, <0 bytes>, 0))"},
      {__LINE__, 10, R"(ZOdudUdDatabaseSetAlias(9, "", 0))"},
      {__LINE__, 11, "ZOdudUdDatabaseOpen(9)"},
      {__LINE__, 12, "ZOdudUdDatabaseCommit(9)"},
      {__LINE__, 13, "ZOdudUdDatabaseClose(9)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    RecordedRun run = run_recorded({.shutdown_at = row.test_number,
                                    .exec_result = 3});
    std::vector<std::string> expected = calls_before_test(row.test_number);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected.back(), row.call_before_test);
    expected.push_back("ZOdudUdShutdownRequested() -> 1");
    expected.push_back("ZOdudUdShutdown()");
    EXPECT_EQ(describe(run.status), "exit 0");
    EXPECT_EQ(run.calls, expected);
  }
}

TEST(GuiDbAppCalls, FailedStartEndsWithCodeOneAndNoOtherCall) {
  RecordedRun run = run_recorded({.init_result = 0});
  EXPECT_EQ(describe(run.status), "exit 1");
  EXPECT_EQ(run.calls,
            std::vector<std::string>{
                R"(ZOdudUdInitialize("vEduv Qt5 Console / DEBUG") -> 0)"});
}

TEST(GuiDbAppCalls, MissingWorkingBlockShutsTheLibraryDownWithCodeOne) {
  RecordedRun run = run_recorded({.exec_result = 3}, "gui_db_app_no_memory");
  EXPECT_EQ(describe(run.status), "exit 1");
  EXPECT_EQ(run.calls,
            (std::vector<std::string>{STARTED, "ZOdudUdShutdown()"}));
}

// Each database text by itself, so a wrong byte or length names its text.
TEST(GuiDbAppCalls, DatabaseTextsArePassedAsTheirExactBytes) {
  struct Row {
    int line;
    std::string function;
    std::string call;
  };
  const Row rows[] = {
      // The path "." has no terminator: "DATA" follows it in memory.
      {__LINE__, "ZOdudUdDatabaseSetPath",
       R"(ZOdudUdDatabaseSetPath(9, ".", 1) followed by DATA)"},
      {__LINE__, "ZOdudUdDatabaseSetDatabaseName",
       R"(ZOdudUdDatabaseSetDatabaseName(9, "DATA", 4))"},
      // Empty texts at a real address: a null one would read null.
      {__LINE__, "ZOdudUdDatabaseSetUserName",
       R"(ZOdudUdDatabaseSetUserName(9, "", 0))"},
      {__LINE__, "ZOdudUdDatabaseSetPassword",
       R"(ZOdudUdDatabaseSetPassword(9, <0 bytes>, 0))"},
      {__LINE__, "ZOdudUdDatabaseSetAlias",
       R"(ZOdudUdDatabaseSetAlias(9, "", 0))"},
  };
  RecordedRun run = run_recorded({});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto found = std::find_if(run.calls.begin(), run.calls.end(),
                              [&](const std::string& call) {
                                return call.rfind(row.function + "(", 0) == 0;
                              });
    ASSERT_NE(found, run.calls.end());
    EXPECT_EQ(*found, row.call);
  }
}

}  // namespace
}  // namespace gui_db_app_test
