// Lines edited with the usual keys and earlier lines recalled, through the
// line editor the runtime loads when its input is a terminal.
#include <string>
#include <vector>

#include "terminal_session.h"

namespace terminal_test {

namespace {

using EditingTest = LineEditorTest;

TEST_F(EditingTest, EditingKeysChangeTheTypedLine) {
  struct Row {
    int line;
    std::string keys;
    std::string answer;
  } rows[] = {
      {__LINE__, "parent(Who, anma)." + times(LEFT, 4) + DELETE_KEY + "n", "Who = susan."},
      {__LINE__, "X = b." + HOME_KEY + times(RIGHT, 4) + DELETE_KEY + "c", "X = c."},
      {__LINE__, "X = 1." + HOME_KEY + "Y = 2, ", "Y = 2, X = 1."},
      {__LINE__, "X = 1." + ctrl('A') + "Y = 2, ", "Y = 2, X = 1."},
      {__LINE__, "X = a" + HOME_KEY + END_KEY + ".", "X = a."},
      {__LINE__, "X = a" + ctrl('A') + ctrl('E') + ".", "X = a."},
      {__LINE__, "X = ab" + BACKSPACE + ".", "X = a."},
      {__LINE__, "X = a. junk" + times(LEFT, 5) + ctrl('K'), "X = a."},
      {__LINE__, "junk" + ctrl('U') + "X = b.", "X = b."},
      {__LINE__, "X = wrong" + ctrl('W') + "c.", "X = c."},
      // UTF-8 is edited as whole characters and reaches the runtime unchanged.
      {__LINE__, "X = 'caf'." + times(LEFT, 2) + "\u00e9", "X = caf\u00e9."},
      {__LINE__, "X = '\u00e9t\u00e9'." + times(LEFT, 3) + BACKSPACE, "X = \u00e9\u00e9."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    auto runtime = start(LineInput::EDITED);
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, row.keys + ENTER, row.answer);
  }
}

TEST_F(EditingTest, UpAndDownRecallEarlierLines) {
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, "parent(X, anna)." + ENTER, "X = susan.");
  expect_answer(*runtime, "X = 1." + ENTER, "X = 1.");
  expect_answer(*runtime, UP + UP + ENTER, "X = susan.");
  // The history now ends parent(X, anna)., X = 1., parent(X, anna).
  expect_answer(*runtime, UP + UP + UP + DOWN + ENTER, "X = 1.");
  // A recalled line is edited like a typed one.
  expect_answer(*runtime, UP + LEFT + BACKSPACE + "2" + ENTER, "X = 2.");
}

// Every form in which terminals send Home and End moves the cursor: xterm
// in its two cursor modes, and the VT220 forms of the Linux console, rxvt
// and screen.
TEST_F(EditingTest, HomeAndEndInEveryFormTerminalsSend) {
  struct Row {
    int line;
    std::string home;
    std::string end;
  } rows[] = {
      {__LINE__, "\033[H", "\033[F"},
      {__LINE__, "\033OH", "\033OF"},
      {__LINE__, "\033[1~", "\033[4~"},
      {__LINE__, "\033[7~", "\033[8~"},
  };
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    expect_answer(*runtime, "X = 1." + row.home + "Y = 2, " + ENTER, "Y = 2, X = 1.");
    // End goes back past the typed text: the "." lands at the line's end.
    expect_answer(*runtime, "X = a" + row.home + "Y = b, " + row.end + "." + ENTER,
                  "Y = b, X = a.");
  }
}

// Up leaves the line being typed for the history, and Down past the
// newest line brings it back as it was, to be edited on.
TEST_F(EditingTest, UpThenDownKeepsTheLineBeingTyped) {
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  expect_answer(*runtime, "X = 1." + ENTER, "X = 1.");
  expect_answer(*runtime, "X = 2." + ENTER, "X = 2.");
  struct Row {
    int line;
    std::string moves;
  } rows[] = {
      {__LINE__, UP + DOWN},
      {__LINE__, UP + UP + DOWN + DOWN},
      {__LINE__, UP + UP + DOWN + DOWN + DOWN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    expect_answer(*runtime, "Y = 3" + row.moves + ", Z = 4." + ENTER, "Y = 3, Z = 4.");
  }
}

// Ctrl-W deletes the word before the cursor and Ctrl-U the line before it,
// as shells have taught people, also where the terminal names other keys
// (or none) for erasing a word and the line.
TEST_F(EditingTest, CtrlWAndCtrlUWorkWhateverKeysTheTerminalNames) {
  struct Setting {
    int line;
    std::vector<std::string> runner;
  } settings[] = {
      {__LINE__, {}},
      {__LINE__, {"/bin/sh", "-c", "stty werase undef kill undef && exec \"$@\"", "stty"}},
      {__LINE__, {"/bin/sh", "-c", "stty werase ^X kill ^X && exec \"$@\"", "stty"}},
  };
  struct Row {
    int line;
    std::string keys;
    std::string answer;
  } rows[] = {
      {__LINE__, "X = a, Y = wrong" + ctrl('W') + "b.", "X = a, Y = b."},
      {__LINE__, "junk X = b." + times(LEFT, 6) + ctrl('U'), "X = b."},
  };
  for (const Setting& setting : settings) {
    SCOPED_TRACE(setting.line);
    runner_ = setting.runner;
    auto runtime = start(LineInput::EDITED);
    ASSERT_TRUE(runtime);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.line);
      expect_answer(*runtime, row.keys + ENTER, row.answer);
    }
  }
}

// Typed text is decoded as UTF-8 where the locale's character set is
// plain ASCII (the C locale, or one that is not installed), as well as
// where it is UTF-8.
TEST_F(EditingTest, UTF8IsEditedAsWholeCharactersInEveryLocale) {
  for (const char* locale : {"C", "C.UTF-8", "xx_XX.UTF-8"}) {
    SCOPED_TRACE(locale);
    auto runtime = start(LineInput::EDITED, {std::string("LC_ALL=") + locale});
    ASSERT_TRUE(runtime);
    expect_answer(*runtime, "X = 'caf'." + times(LEFT, 2) + "\u00e9" + ENTER, "X = caf\u00e9.");
    expect_answer(*runtime, "X = '\u00e9t\u00e9'." + times(LEFT, 3) + BACKSPACE + ENTER,
                  "X = \u00e9\u00e9.");
  }
}

// Bytes that make no character are dropped; a byte that shows the ones
// before it to be no character is kept when it makes one itself.
TEST_F(EditingTest, BytesThatMakeNoCharacterAreDroppedAlone) {
  struct Row {
    int line;
    std::string typed;  // between quotes
    std::string atom;
  } rows[] = {
      {__LINE__, "a\xff" "b", "ab"},
      {__LINE__, "a\xc3" "Ab", "aAb"},          // a character cut short
      {__LINE__, "a\xe2\x82" "Ab", "aAb"},
      {__LINE__, "a\xc3\xc3\xa9" "b", "a\u00e9b"},  // cut short by another
      {__LINE__, "a\xa9\xc3\xa9" "b", "a\u00e9b"},  // a stray continuation byte
  };
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    expect_answer(*runtime, "X = '" + row.typed + "'." + ENTER, "X = " + row.atom + ".");
  }
}

// A line longer than one read (4095 bytes) is read in pieces, the prompt
// shown before each after the first, as the terminal's own line input
// would show it.
TEST_F(EditingTest, LineLongerThanOneReadIsAnsweredPieceByPiece) {
  auto runtime = start(LineInput::EDITED);
  ASSERT_TRUE(runtime);
  const std::string first = "X = 1.";
  expect_answer(*runtime, first + std::string(4095 - first.size(), ' ') + "Y = 2." + ENTER,
                "X = 1.\r\n?- Y = 2.");
}

}  // namespace

}  // namespace terminal_test
