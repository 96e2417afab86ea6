// The Qt orvexqt5 shows the debug pane when asked to show it and hides it
// when asked to hide it, before the window is shown and after, as often as
// it is asked (debug_pane_probe.cpp asks and reports). gui_db_app asks for
// it hidden; the Win32 library's pane is looked at by window_probe.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "launch.h"
#include "scratch_dir.h"

namespace gui_db_app_test {
namespace {

TEST(QtDebugPane, IsShownOrHiddenAsAsked) {
  if (test_support::programs_are_launched() || !window_library_built()) {
    GTEST_SKIP() << "the Qt orvexqt5 was not built";
  }
  struct Row {
    int line;
    std::vector<std::string> requests;
    std::string shown;
  } rows[] = {
      {__LINE__, {"0", "window"}, "hidden\nhidden\n"},
      {__LINE__, {"1", "window"}, "shown\nshown\n"},
      {__LINE__, {"window", "0", "1", "0"}, "shown\nhidden\nshown\nhidden\n"},
      {__LINE__, {"window", "1", "1", "0", "0"}, "shown\nshown\nshown\nhidden\nhidden\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    Launch launch = with_default_library("orvexqt5_debug_pane_probe");
    launch.command.insert(launch.command.end(), row.requests.begin(), row.requests.end());
    launch.environment.push_back("QT_QPA_PLATFORM=offscreen");
    test_support::RunResult run =
        test_support::run_to_end(launch.command, "", launch.environment, work.path());
    EXPECT_EQ(test_support::describe(run.status), "exit 0");
    EXPECT_EQ(run.output, row.shown);
  }
}

}  // namespace
}  // namespace gui_db_app_test
