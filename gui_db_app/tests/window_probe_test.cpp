// gui_db_app's window on the Win32 orvexqt5, driven as a person would by
// window_probe.exe in the same wine session: it finds the window, reads
// its texts and closes it one way; each way must end gui_db_app with exit
// code 0 after a complete database. Runs only on a Windows build under
// wine with a display, one test at a time (two windows would share a
// title).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "child_process.h"
#include "launch.h"
#include "scratch_dir.h"

namespace gui_db_app_test {
namespace {

using test_support::describe;

TEST(GuiDbAppWindow, EachWayOfClosingEndsTheProgramWithCodeZero) {
  if (!launched_with_display() || !window_library_built()) {
    GTEST_SKIP() << "the window probe drives the Win32 library under wine "
                    "with a display";
  }
  const char* const ways[] = {"quit-menu", "ctrl-q", "close-button"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    ScratchDir work;
    ASSERT_FALSE(work.path().empty());
    Launch app = with_default_library("gui_db_app");
    test_support::ChildProcess running(app.command, app.environment,
                                       work.path());
    std::vector<std::string> probe =
        test_support::program_command("gui_db_app", "orvexqt5_window_probe");
    probe.push_back(way);
    test_support::RunResult probed = test_support::run_to_end(probe);
    EXPECT_EQ(describe(probed.status), "exit 0") << probed.output;
    EXPECT_EQ(describe(running.wait(std::chrono::seconds(30))), "exit 0");
    std::ifstream data(work.file("DATA"), std::ios::binary);
    std::string header(16, '\0');
    data.read(header.data(), 16);
    EXPECT_EQ(header, std::string("SQLite format 3\0", 16));
  }
}

}  // namespace
}  // namespace gui_db_app_test
