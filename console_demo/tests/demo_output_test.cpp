// The demo's output against the in-memory console, where every write call
// is seen on its own.
#include "demo_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_console.h"
#include "platform.h"

namespace {

// The bytes of each write call, in order.
std::vector<std::string> writes() {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  for (std::size_t size : os::fake_console::write_sizes()) {
    pieces.push_back(os::fake_console::output().substr(at, size));
    at += size;
  }
  return pieces;
}

class DemoOutput : public testing::Test {
 protected:
  void SetUp() override {
    os::fake_console::install();
    os::fake_console::reset();
  }
};

// Each text and each number is one write of exactly its bytes: no NUL and
// no joined pieces.
TEST_F(DemoOutput, EveryItemIsOneWrite) {
  write_demo_output(os::get_std_handle(os::STD_OUTPUT_HANDLE));
  // One line of the output per row.
  const std::vector<std::string> expected = {
      "Summe: ", "6.", "\r\n",
      "Prioritaet:", "\r\n",
      "7.", "\r\n",
      "9.", "\r\n",
      "2.5", "\r\n",
      "String-Konkatenation: ", "Hallo ", "vEduv", "\r\n",
      "5.", "\r\n",
      "ohne ", "NewLine ", "bis hier", "\r\n",
  };
  EXPECT_EQ(writes(), expected);
}

}  // namespace
