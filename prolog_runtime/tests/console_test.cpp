/*
 * Tests the console layer against a fake console. read_line drops only the CR and LF bytes at the
 * end of a line, takes at most 4095 bytes per call and leaves the rest for the next call, and
 * returns empty text once input has ended. write_text makes one write per call.
 */
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "fake_console.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;
using ConsoleTest = prolog_test::RuntimeTest;

TEST_F(ConsoleTest, ReadLineDropsOnlyTrailingLineEnds) {
  struct Row {
    int line;
    std::string delivered;
    std::string text;
  } rows[] = {
      {__LINE__, "\r\n\r\n", ""},
      {__LINE__, "abc\r\n\r\n", "abc"},
      {__LINE__, "abc\n\r", "abc"},
      {__LINE__, "a\r\nb\r\n", "a\r\nb"},
      {__LINE__, "  x  \n", "  x  "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Each row starts from a cleared console, so no bytes left from an earlier row reach this
    // read.
    os::fake_console::reset();
    os::fake_console::queue_read(row.delivered);
    EXPECT_EQ(read_line(), row.text);
    EXPECT_FALSE(input_ended());
  }
}

TEST_F(ConsoleTest, OneReadTakesAtMost4095Bytes) {
  std::string long_line(5000, 'x');
  os::fake_console::queue_read(long_line);
  EXPECT_EQ(std::string(read_line()).size(), 4095u);
  EXPECT_EQ(runtime.arena.input_line[4095], '\0');
  // The first read stopped at 4095 bytes, so the second gets the other 905 of the 5000.
  EXPECT_EQ(std::string(read_line()).size(), 5000u - 4095u);
}

TEST_F(ConsoleTest, EndOfInputGivesEmptyLinesAtOnce) {
  // Nothing was queued, so even the first read finds the input ended.
  EXPECT_STREQ(read_line(), "");
  EXPECT_TRUE(input_ended());
  EXPECT_STREQ(read_line(), "");
  EXPECT_TRUE(input_ended());
}

TEST_F(ConsoleTest, EachTextIsOneWriteEvenWhenEmpty) {
  write_text("?- ");
  write_text("");
  write_text("true.\r\n");
  EXPECT_EQ(os::fake_console::output(), "?- true.\r\n");
  // The 0 shows that empty text still counts as a write.
  EXPECT_EQ(os::fake_console::write_sizes(), (std::vector<std::size_t>{3, 0, 7}));
}

}  // namespace
