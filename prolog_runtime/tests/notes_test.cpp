// The notes for a person at a terminal, as the loop writes them beside the
// answers: which notes, with which words, and the answers left as they
// are. (tests/terminal/notes_test.cpp runs the built program at a
// terminal and through pipes.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_console.h"
#include "notes.h"
#include "repl.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;

// Each note written, "|" in front of those written while the output stood
// inside a line.
std::vector<std::string> notes;

void keep_note(const char* text, std::uint32_t length, bool output_mid_line) {
  notes.push_back((output_mid_line ? "|" : "") + std::string(text, length));
}

// The notes as written, from their words.
std::vector<std::string> noted(const std::vector<std::string>& words) {
  std::vector<std::string> lines;
  for (const std::string& note : words) lines.push_back("prolog_runtime: " + note);
  return lines;
}

class NotesTest : public prolog_test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    notes.clear();
    write_notes_with(keep_note);
  }
  void TearDown() override { write_notes_with(nullptr); }

  // Answers `line` as the loop answers a line read; the answers written.
  std::string answered(const std::string& line) {
    notes.clear();
    os::fake_console::reset();
    std::strncpy(runtime.arena.input_line, line.c_str(), MAX_LINE_LENGTH);
    runtime.arena.input_line[MAX_LINE_LENGTH] = '\0';
    answer_query_line();
    return os::fake_console::output();
  }
};

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST_F(NotesTest, SayWhereReadingStoppedAndWhatWasLeftUnread) {
  struct Row {
    int line;
    std::string text;
    std::string answers;
    std::vector<std::string> notes;
  } rows[] = {
      {__LINE__, "X = 1 + 2.", "X = 1.\r\n", {"reading stopped at column 7; not read: + 2."}},
      {__LINE__, "true. bar.", "true.\r\n", {"reading stopped at column 7; not read: bar."}},
      {__LINE__, "X = f(a, b c).", "X = f(a).\r\n",
       {"reading stopped at column 12; not read: c)."}},
      {__LINE__, "X = a, Y = ).", "X = a, Y = _.\r\n",
       {"reading stopped at column 12; not read: )."}},
      // Columns count characters, not bytes.
      {__LINE__, "X = '\xc3\xa9', Y = \xc3\xa9.", "X = \xc3\xa9, Y = _.\r\n",
       {"reading stopped at column 14; not read: \xc3\xa9."}},
      // Blanks after the end, a chain cut at its end, a goal after a
      // comma that is not there: nothing was left.
      {__LINE__, "true. \t ", "true.\r\n", {}},
      {__LINE__, "  true", "true.\r\n", {}},
      {__LINE__, "true,", "true.\r\n", {}},
      {__LINE__, "X = f(a", "X = f().\r\n", {}},
      // Control bytes show as "?", blanks as spaces; a long rest is cut.
      {__LINE__, "true. a\tb\x01" "c", "true.\r\n", {"reading stopped at column 7; not read: a b?c"}},
      {__LINE__, "true. " + repeat("x", 70), "true.\r\n",
       {"reading stopped at column 7; not read: " + repeat("x", 60) + "..."}},
      {__LINE__, "true. " + repeat("\xc3\xbc", 61), "true.\r\n",
       {"reading stopped at column 7; not read: " + repeat("\xc3\xbc", 60) + "..."}},
      // A syntax error says so itself.
      {__LINE__, "X = ).", "syntax_error.\r\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(answered(row.text), row.answers);
    EXPECT_EQ(notes, noted(row.notes));
  }
}

// One session: facts added and removed by earlier rows count for later ones.
TEST_F(NotesTest, NameTheFirstGoalWithNoClauseOrFactOfItsNameAndArity) {
  struct Row {
    int line;
    std::string text;
    std::string answers;
    std::vector<std::string> notes;
  } rows[] = {
      {__LINE__, "foo(1).", "false.\r\n", {"no clause or fact foo/1 exists"}},
      {__LINE__, "parent(X, Y", "false.\r\n", {"no clause or fact parent/1 exists"}},
      {__LINE__, "write(a, b).", "false.\r\n", {"no clause or fact write/2 exists"}},
      // Called once for each parent, named once; the goal after it is never
      // called.
      {__LINE__, "parent(X, Y), nosuch(Y), other.", "false.\r\n",
       {"no clause or fact nosuch/1 exists"}},
      {__LINE__, "assert(foo(2)), foo(1).", "false.\r\n", {}},
      {__LINE__, "foo(X).", "X = 2.\r\n", {}},
      {__LINE__, "ancestor(anna, X).", "false.\r\n", {}},
      {__LINE__, "retract(foo(2)), foo(X).", "false.\r\n", {"no clause or fact foo/1 exists"}},
      {__LINE__, "write(a), nothing.", "afalse.\r\n", {"no clause or fact nothing/0 exists"}},
      {__LINE__, "'a\x01" "b'.", "false.\r\n", {"no clause or fact a?b/0 exists"}},
      // A goal that is no callable term has no name to look for.
      {__LINE__, "X.", "false.\r\n", {}},
      // The text left unread is named before the query runs.
      {__LINE__, "foo(1), X = 1 + 2.", "false.\r\n",
       {"reading stopped at column 15; not read: + 2.", "no clause or fact foo/1 exists"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(answered(row.text), row.answers);
    EXPECT_EQ(notes, noted(row.notes));
  }
}

TEST_F(NotesTest, NameWhatRanOutForEveryCapacity) {
  const std::string ended = "; the session has ended and every fact it added is lost";
  struct Row {
    int line;
    Capacity which;
    std::string note;
  } rows[] = {
      {__LINE__, Capacity::QUERY_HEAP,
       "out of memory for the terms of one query (16384 cells)" + ended},
      {__LINE__, Capacity::STORE_HEAP, "out of memory for stored facts (16384 cells)" + ended},
      {__LINE__, Capacity::TRAIL, "out of room for the bindings of one query (16384 bindings)" + ended},
      {__LINE__, Capacity::CHOICE_STACK,
       "out of room for the open alternatives of one query (4096 alternatives)" + ended},
      {__LINE__, Capacity::ARENA_BLOCK,
       "the 1 MiB block of working memory could not be had; the program has ended"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    notes.clear();
    note_exhausted(row.which);
    EXPECT_EQ(notes, noted({row.note}));
  }
  // Output that stands inside a line is said to the writer.
  notes.clear();
  write_text("started");
  note_exhausted(Capacity::QUERY_HEAP);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].substr(0, 17), "|prolog_runtime: ");
}

TEST_F(NotesTest, NoWriterNoNotes) {
  write_notes_with(nullptr);
  EXPECT_EQ(answered("foo(1). bar."), "false.\r\n");
  note_exhausted(Capacity::TRAIL);
  EXPECT_TRUE(notes.empty());
}

}  // namespace
