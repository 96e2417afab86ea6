// The call lines every build of orvexqt5 writes: texts byte for byte with
// their lengths, the password by its length, and what is never read.
#include "call_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvex::call_line;
using orvex::password_call;
using orvex::quoted_text;
using orvex::text_call;
using orvex::with_result;

// Each row records its own __LINE__ so SCOPED_TRACE names the row that fails; 4294967295 shows
// that a result is printed as an unsigned number rather than as -1.
TEST(CallFormat, CallsWithAndWithoutArgumentsAndResults) {
  struct Row {
    int line;
    std::string written;
    std::string expected;
  };
  const Row rows[] = {
      {__LINE__, call_line("ZOdudUdShowWindow"), "ZOdudUdShowWindow()"},
      {__LINE__, call_line("ZOdudUdSetDebugVisible", {"0"}),
       "ZOdudUdSetDebugVisible(0)"},
      {__LINE__, call_line("ZOdudUdDatabaseSetSession", {"9", "7"}),
       "ZOdudUdDatabaseSetSession(9, 7)"},
      {__LINE__, with_result(call_line("ZOdudUdExec"), -1),
       "ZOdudUdExec() -> -1"},
      {__LINE__, with_result(call_line("ZOdudUdSessionCreate", {"0"}), 4294967295),
       "ZOdudUdSessionCreate(0) -> 4294967295"},
  };
  for (const Row& row : rows) {
    // Without the trace, a failed row would report only the loop's line.
    SCOPED_TRACE(row.line);
    EXPECT_EQ(row.written, row.expected);
  }
}

// Exactly length bytes are read, embedded zeros included; quote and backslash get a backslash,
// other bytes outside space to ~ become \x with two lowercase hex digits, a null address gives
// null and a negative length gives <length N>.
TEST(CallFormat, TextsAreQuotedByteForByte) {
  struct Row {
    int line;
    const char* address;
    int length;
    std::string expected;
  };
  const Row rows[] = {
      {__LINE__, "DATA", 4, R"("DATA")"},
      // Only the given length is read: "DATA" right after "." stays out.
      {__LINE__, ".DATA", 1, R"(".")"},
      {__LINE__, "", 0, R"("")"},
      {__LINE__, "a\"b\\c", 5, R"("a\"b\\c")"},
      {__LINE__, "\x01\x1f\x7f\xff ~", 6, R"("\x01\x1f\x7f\xff ~")"},
      {__LINE__, "x\0y", 3, R"("x\x00y")"},
      {__LINE__, nullptr, 4, "null"},
      {__LINE__, "DATA", -2, "<length -2>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(quoted_text(row.address, row.length), row.expected);
  }
}

// text_call writes the handle, the quoted text and the length; password_call puts <N bytes>, taken
// from the given length, in place of the text, yet keeps null and <length N> as quoted_text writes
// them.
TEST(CallFormat, DatabaseTextsShowTheirLengthAndThePasswordOnlyThat) {
  struct Row {
    int line;
    std::string written;
    std::string expected;
  };
  const Row rows[] = {
      {__LINE__, text_call("ZOdudUdDatabaseSetDatabaseName", 9, "DATA", 4),
       R"(ZOdudUdDatabaseSetDatabaseName(9, "DATA", 4))"},
      {__LINE__, text_call("ZOdudUdDatabaseSetAlias", 1, nullptr, 0),
       "ZOdudUdDatabaseSetAlias(1, null, 0)"},
      {__LINE__, password_call("ZOdudUdDatabaseSetPassword", 9, "Pw-S3cret", 9),
       "ZOdudUdDatabaseSetPassword(9, <9 bytes>, 9)"},
      {__LINE__, password_call("ZOdudUdDatabaseSetPassword", 9, "", 0),
       "ZOdudUdDatabaseSetPassword(9, <0 bytes>, 0)"},
      {__LINE__, password_call("ZOdudUdDatabaseSetPassword", 9, nullptr, 3),
       "ZOdudUdDatabaseSetPassword(9, null, 3)"},
      {__LINE__, password_call("ZOdudUdDatabaseSetPassword", 9, "abc", -1),
       "ZOdudUdDatabaseSetPassword(9, <length -1>, -1)"},
  };
  // Every row is checked, since EXPECT_EQ lets the loop go on after a mismatch.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(row.written, row.expected);
  }
}

}  // namespace
