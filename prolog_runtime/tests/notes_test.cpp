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
    Host host = prolog_test::landing_host();
    host.note_writer = keep_note;
    set_host(host);
  }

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

const std::string GUIDE = " (user's guide: Coming from standard Prolog)";
const std::string NO_FULL_STOP =
    "no full stop ends this line: here the line's end ends the query, which cannot go on over "
    "the next line" + GUIDE;
const std::string AFTER_GOAL = "`,` or a full stop was expected after the goal";

TEST_F(NotesTest, SayWhereReadingStoppedWhatWasExpectedAndWhatWasLeftUnread) {
  struct Row {
    int line;
    std::string text;
    std::string answers;
    std::vector<std::string> notes;
  } rows[] = {
      {__LINE__, "X = a b.", "X = a.\r\n",
       {"reading stopped at column 7: " + AFTER_GOAL + "; not read: b."}},
      {__LINE__, "true. bar.", "true.\r\n",
       {"reading stopped at column 7: the query ended at its full stop; not read: bar."}},
      {__LINE__, "X = f(a, b c).", "X = f(a).\r\n",
       {"reading stopped at column 12 in the arguments of f (column 5): `,` or `)` was expected "
        "after the argument; so f is read with 1 argument; not read: c)."}},
      {__LINE__, "X = a, Y = ).", "X = a, Y = _.\r\n",
       {"reading stopped at column 12: a term was expected; not read: )."}},
      {__LINE__, "true, X = [a, b. ok.", "X = _.\r\n",
       {"reading stopped at column 16: `,`, `|` or `]` was expected in the list; "
        "not read: . ok."}},
      // Columns count characters, not bytes.
      {__LINE__, "X = '\xc3\xa9', Y = \xc3\xa9.", "X = \xc3\xa9, Y = _.\r\n",
       {"reading stopped at column 14: a term was expected; not read: \xc3\xa9."}},
      // Blanks after the end, a goal after a comma that is not there:
      // nothing was left.
      {__LINE__, "true. \t ", "true.\r\n", {}},
      {__LINE__, "true,", "true.\r\n", {NO_FULL_STOP}},
      {__LINE__, "  true", "true.\r\n", {NO_FULL_STOP}},
      // An argument list cut at the end of the line, or where reading went on.
      {__LINE__, "X = f(a", "X = f().\r\n",
       {"the arguments of f (column 5) end early at column 8: `,` or `)` was expected after the "
        "argument; so f is read with 0 arguments",
        NO_FULL_STOP}},
      {__LINE__, "X = f(a, ', Y = b.", "X = f(a), Y = b.\r\n",
       {"the arguments of f (column 5) end early at column 10: this quote is never closed (quoted "
        "text has no escapes); so f is read with 1 argument"}},
      // Control bytes show as "?", blanks as spaces; a long rest is cut.
      {__LINE__, "true. a\tb\x01" "c.", "true.\r\n",
       {"reading stopped at column 7: the query ended at its full stop; not read: a b?c."}},
      {__LINE__, "true. " + repeat("x", 70), "true.\r\n",
       {"reading stopped at column 7: the query ended at its full stop; not read: " +
        repeat("x", 60) + "..."}},
      {__LINE__, "true. " + repeat("\xc3\xbc", 61), "true.\r\n",
       {"reading stopped at column 7: the query ended at its full stop; not read: " +
        repeat("\xc3\xbc", 60) + "..."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(answered(row.text), row.answers);
    EXPECT_EQ(notes, noted(row.notes));
  }
}

// A syntax error's note comes after "syntax_error.": the column, what was
// expected there, then the line and a "^" under that column.
TEST_F(NotesTest, ExplainEachSyntaxErrorWithThePlaceMarked) {
  struct Row {
    int line;
    std::string text;
    std::string note;
  } rows[] = {
      {__LINE__, "X = ).", "syntax error at column 5: a term was expected\n  X = ).\n      ^"},
      {__LINE__, "X = ", "syntax error at column 5: the line ended where a term was expected\n"
                         "  X = \n      ^"},
      {__LINE__, ")", "syntax error at column 1: a term was expected\n  )\n  ^"},
      {__LINE__, "X = 'open.", "syntax error at column 5: this quote is never closed (quoted "
                               "text has no escapes)\n"
                               "  X = 'open.\n      ^"},
      {__LINE__, "[a, b.", "syntax error at column 6: `,`, `|` or `]` was expected in the "
                           "list\n  [a, b.\n       ^"},
      {__LINE__, "[a | b c].", "syntax error at column 8: `]` was expected after the list's "
                               "tail\n  [a | b c].\n         ^"},
      {__LINE__, "\xc3\xa9t\xc3\xa9 = ).", "syntax error at column 1: a term was expected\n"
                                           "  \xc3\xa9t\xc3\xa9 = ).\n  ^"},
      // Columns count characters, and so does the marker.
      {__LINE__, "X = \xc3\xa9.", "syntax error at column 5: a term was expected\n"
                                "  X = \xc3\xa9.\n      ^"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    answered(row.text);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0], "prolog_runtime: " + row.note);
  }
}

// Far into a long line the marked stretch starts 40 characters before
// the column, after "...", and the "^" stays under its character.
TEST_F(NotesTest, MarkThePlaceInALongLine) {
  const std::string line = "X = [" + repeat("a, ", 30) + "b c].";
  EXPECT_EQ(answered(line), "syntax_error.\r\n");
  ASSERT_FALSE(notes.empty());
  const std::string note = notes[0];
  const std::string shown = line.substr(line.size() - 3 - 40);
  EXPECT_EQ(note, "prolog_runtime: syntax error at column 98: `,`, `|` or `]` was expected in "
                  "the list\n  ..." + shown.substr(0, 60) + "\n  " +
                      std::string(3 + 40, ' ') + "^");
}

// The habits of standard Prolog a line shows, each named once, after where
// reading stopped; a goal of standard Prolog by its name alone. Each note
// is matched by its start.
TEST_F(NotesTest, NameTheHabitsOfStandardPrologALineShows) {
  struct Row {
    int line;
    std::string text;
    std::string answers;
    std::vector<std::string> starts;
  } rows[] = {
      {__LINE__, "X is 1 + 2.", "false.\r\n",
       {"reading stopped at column 3", "there is no arithmetic here"}},
      {__LINE__, "X = 3 - 1.", "X = 3.\r\n",
       {"reading stopped at column 7", "there is no arithmetic here"}},
      {__LINE__, "X =:= 3.", "syntax_error.\r\n",
       {"syntax error at column 4", "there is no arithmetic here"}},
      {__LINE__, "foo(X) :- bar(X).", "false.\r\n",
       {"reading stopped at column 8", "there are no rules (`:-`) here",
        "no clause or fact foo/1 exists"}},
      {__LINE__, "assert((g(X) :- parent(X, Y))).", "false.\r\n",
       {"reading stopped at column 8 in the arguments of assert (column 1): a term was expected; "
        "so assert is read with 0 arguments; not read: (g(X) :- parent(X, Y))).",
        "there are no rules (`:-`) here"}},
      {__LINE__, "parent(X, Y) ; parent(Y, X).",
       "X = john, Y = mary.\r\nX = mary, Y = susan.\r\nX = susan, Y = anna.\r\n",
       {"reading stopped at column 14", "there is no `;` (or)"}},
      {__LINE__, "parent(X, Y) -> true.", "X = john, Y = mary.\r\nX = mary, Y = susan.\r\n"
                                          "X = susan, Y = anna.\r\n",
       {"reading stopped at column 14", "there is no `->` (if-then)"}},
      {__LINE__, "\\+ parent(john, mary).", "syntax_error.\r\n",
       {"syntax error at column 1", "there is no `\\+` (not)"}},
      {__LINE__, "Parent(X, Y).", "false.\r\n",
       {"reading stopped at column 7", "`Parent` starts with a capital letter"}},
      {__LINE__, "member(X, [a, b]).", "false.\r\n",
       {"member is a predicate of standard Prolog that this runtime does not have: take a list "
        "apart"}},
      {__LINE__, "append(X, Y, [a]).", "false.\r\n", {"append is a predicate of standard Prolog"}},
      {__LINE__, "length([a], N).", "false.\r\n", {"length is a predicate of standard Prolog"}},
      {__LINE__, "format(\"~w\", [a]).", "false.\r\n",
       {"format is a predicate of standard Prolog that this runtime does not have: write with"}},
      {__LINE__, "listing(parent/2).", "false.\r\n",
       {"reading stopped at column 15 in the arguments of listing (column 1)",
        "listing is a predicate of standard Prolog that this runtime does not have: no program"}},
      {__LINE__, "consult(family).", "false.\r\n", {"consult is a predicate of standard Prolog"}},
      {__LINE__, "help.", "false.\r\n",
       {"help is a predicate of standard Prolog that this runtime does not have: see "
        "prolog_runtime --help"}},
      {__LINE__, "halt(0).", "false.\r\n", {"halt and quit take no argument here: halt."}},
      {__LINE__, "parent(john, X)", "X = mary.\r\n", {NO_FULL_STOP}},
      // Inside quotes nothing is a habit; neither is a sign or name/arity.
      {__LINE__, "X = 'a :- b ; c', Y = -1.", "X = a :- b ; c, Y = -1.\r\n", {}},
      {__LINE__, "X = 'is' , Y = \"1 + 2\".", "X = is, Y = \"1 + 2\".\r\n", {}},
      // A line that read whole gets no habit note, whatever names it has.
      {__LINE__, "X = is.", "X = is.\r\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(answered(row.text), row.answers);
    ASSERT_EQ(notes.size(), row.starts.size()) << testing::PrintToString(notes);
    for (std::size_t k = 0; k < notes.size(); ++k) {
      const std::string start = "prolog_runtime: " + row.starts[k];
      EXPECT_EQ(notes[k].substr(0, start.size()), start);
    }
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
      // A goal whose argument list ended early is told as typed, never by
      // the arity it ran with.
      {__LINE__, "parent(X, Y", "false.\r\n",
       {"the arguments of parent (column 1) end early at column 12: `,` or `)` was expected "
        "after the argument; so parent is read with 1 argument",
        NO_FULL_STOP}},
      // The text left unread is named before the query runs.
      {__LINE__, "foo(1), X = a b.", "false.\r\n",
       {"reading stopped at column 15: " + AFTER_GOAL + "; not read: b.",
        "no clause or fact foo/1 exists"}},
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
  set_host(prolog_test::landing_host());
  EXPECT_EQ(answered("foo(1). bar."), "false.\r\n");
  note_exhausted(Capacity::TRAIL);
  EXPECT_TRUE(notes.empty());
}

}  // namespace
