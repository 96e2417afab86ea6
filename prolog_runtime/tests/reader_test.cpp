/*
 * Tests the query reader through RuntimeTest::read, which copies text into the arena input line
 * and calls read_query. The table rows show that reading stops quietly at the first point it
 * cannot go on, keeping the goals read so far. Text with no readable first goal gives NO_CELL.
 * Further tests check that strings and atoms share ids, that the query's variables are entered
 * while reading, the limit of 64 variables per query, and what happens when no new atom can be
 * interned.
 */
#include <gtest/gtest.h>

#include <string>

#include "atoms.h"
#include "fake_console.h"
#include "query_vars.h"
#include "runtime_fixture.h"
#include "writer.h"

namespace {

using namespace prolog;

class ReaderTest : public prolog_test::RuntimeTest {
 protected:
  // The chain of `text` written as "goal; goal; ...", or "syntax_error".
  std::string chain_of(const std::string& text) {
    CellRef chain = read(text);
    // NO_CELL is reported as "syntax_error", so the tables can compare plain strings.
    if (chain == NO_CELL) return "syntax_error";
    std::string out;
    // Goals are joined with "; " to tell chain links apart from the commas the writer puts between
    // arguments.
    for (; chain != NO_CELL; chain = next_link_of(query_cell(chain))) {
      if (!out.empty()) out += "; ";
      out += written(argument_of(query_cell(chain)));
    }
    return out;
  }
};

// The rows show how lenient the reader is. A leading "?-" or "?" is skipped, and spaces may split
// operators, so "X = = Y" reads as ==. Only the first operator of a goal is kept, so "X = Y = Z"
// gives =(_, _). Integers wrap at 32 bits: 2147483648 gives -2147483648 and 4294967296 gives 0. A
// lone "-" reads as 0, and digits stop at the first letter, so "12ab" gives 12.
TEST_F(ReaderTest, Grammar) {
  struct Row {
    int line;
    const char* text;
    const char* chain;
  } rows[] = {
      {__LINE__, "foo", "foo"},
      {__LINE__, "?- foo.", "foo"},
      {__LINE__, "? - foo.", "foo"},
      {__LINE__, "?foo", "foo"},
      {__LINE__, "foo. bar.", "foo"},
      {__LINE__, "foo bar", "foo"},
      {__LINE__, "foo, ", "foo"},
      {__LINE__, "foo,.", "foo"},
      {__LINE__, "a, b, c.", "a; b; c"},
      {__LINE__, "   ", "syntax_error"},
      {__LINE__, ")", "syntax_error"},
      {__LINE__, "", "syntax_error"},
      {__LINE__, "a\r\n,\tb", "a; b"},
      {__LINE__, "X == Y", "==(_, _)"},
      {__LINE__, "X = = Y", "==(_, _)"},
      {__LINE__, "X <= Y", "=<(_, _)"},
      {__LINE__, "X < = Y", "=<(_, _)"},
      {__LINE__, "X = < Y", "=<(_, _)"},
      {__LINE__, "X \\ Y", "\\=(_, _)"},
      {__LINE__, "X >= 1", ">=(_, 1)"},
      {__LINE__, "X = Y = Z", "=(_, _)"},
      {__LINE__, "X = )", "syntax_error"},
      {__LINE__, "foo, X = )", "foo"},
      {__LINE__, "f()", "f()"},
      {__LINE__, "f ( a )", "f(a)"},
      {__LINE__, "f(a", "f()"},
      {__LINE__, "f(a, b c)", "f(a)"},
      {__LINE__, "f(a,)", "f(a)"},
      {__LINE__, "'foo'(a)", "foo"},
      {__LINE__, "X(a)", "_"},
      {__LINE__, "[ ]", "[]"},
      {__LINE__, "[a, b | c]", "[a, b | c]"},
      {__LINE__, "[a | [b]]", "[a, b]"},
      {__LINE__, "[a,]", "syntax_error"},
      {__LINE__, "[a|]", "syntax_error"},
      {__LINE__, "[a", "syntax_error"},
      {__LINE__, "[a | b | c]", "syntax_error"},
      {__LINE__, "f([a,])", "f()"},
      {__LINE__, "007", "7"},
      {__LINE__, "-5", "-5"},
      {__LINE__, "-", "0"},
      {__LINE__, "- 5", "0"},
      {__LINE__, "2147483648", "-2147483648"},
      {__LINE__, "4294967296", "0"},
      {__LINE__, "12ab", "12"},
      {__LINE__, "'unterminated", "syntax_error"},
      {__LINE__, "'a\\'b'", "a\\"},
      {__LINE__, "''", ""},
      {__LINE__, "\"\"", "\"\""},
      {__LINE__, "'x'.\"y\"", "x"},
      {__LINE__, "!", "!"},
      {__LINE__, "\x80", "syntax_error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Each row reads into a runtime reset as at start, so names and variables of earlier rows do
    // not carry over.
    reset_runtime();
    EXPECT_EQ(chain_of(row.text), row.chain) << row.text;
  }
}

// Quoted text with no closing quote fails with only its opening quote
// consumed: a list fails with it, an argument list ends there, and the
// reader around goes on from the byte after the quote.
TEST_F(ReaderTest, UnclosedQuoteLeavesTheTextAfterItToTheEnclosingReader) {
  // For example, in "true(' = true" the argument list ends at the quote, leaving true(), and the
  // goal reader goes on with " = true" to give =(true(), true).
  struct Row {
    int line;
    const char* text;
    const char* chain;
  } rows[] = {
      {__LINE__, "true(' = true", "=(true(), true)"},
      {__LINE__, "true(\" = true", "=(true(), true)"},
      {__LINE__, "true('\\", "syntax_error"},
      {__LINE__, "true('\\\\", "syntax_error"},
      {__LINE__, "X = 1, true('= true", "=(_, 1); =(true(), true)"},
      {__LINE__, "f(', g", "f(); g"},
      {__LINE__, "f(a, ', g(b)", "f(a); g(b)"},
      {__LINE__, "f(g(', x))", "f(g(), x)"},
      {__LINE__, "f(\"a'b, c)", "f()"},
      {__LINE__, "f('a\"b\", c)", "f()"},
      {__LINE__, "f('), g", "f()"},
      {__LINE__, "f('.", "f()"},
      {__LINE__, "'", "syntax_error"},
      {__LINE__, "'unterminated", "syntax_error"},
      {__LINE__, "X = 'a, b", "syntax_error"},
      {__LINE__, "['a, b]", "syntax_error"},
      {__LINE__, "foo, ['a]", "foo"},
      {__LINE__, "f(['a], b)", "f()"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    EXPECT_EQ(chain_of(row.text), row.chain) << row.text;
  }
}

// Double-quoted "true" and quoted 'true' both carry the atom id of true; only the tag, TAG_STR or
// TAG_ATOM, tells them apart.
TEST_F(ReaderTest, StringsAndAtomsShareIds) {
  CellRef chain = read("t(\"true\", 'true', true)");
  CellRef t = argument_of(query_cell(chain));
  EXPECT_EQ(query_cell(get_arg(t, 0)).tag, TAG_STR);
  EXPECT_EQ(atom_of(query_cell(get_arg(t, 0))), ATOM_TRUE);
  EXPECT_EQ(query_cell(get_arg(t, 1)).tag, TAG_ATOM);
  EXPECT_EQ(atom_of(query_cell(get_arg(t, 2))), ATOM_TRUE);
}

// W, after the missing comma, is never read, so X, Y and Z are entered in order and Z sits at
// index 2. The second read starts the table again, and its two _ leave a count of one.
TEST_F(ReaderTest, VariablesAreEnteredWhenRead) {
  read("X = 1, Y = f(Z W)");
  ASSERT_EQ(runtime.query.var_count, 3);
  EXPECT_STREQ(query_var_name(2), "Z");
  read("_ = a, _ = b");
  EXPECT_EQ(runtime.query.var_count, 1);
}

// "[V0, V1, ...]" with n distinct names: a list fails as a whole.
std::string list_of_vars(int n) {
  // Names are V0, V1 and so on, so every element adds one new variable.
  std::string text = "[";
  for (int i = 0; i < n; ++i) text += (i ? ", " : "") + prolog_test::numbered("V", i);
  return text + "]";
}

// The 65th distinct name does not just end the list early; the whole read returns NO_CELL.
TEST_F(ReaderTest, SixtyFourVariablesReadAndTheNextFails) {
  EXPECT_NE(read(list_of_vars(64)), NO_CELL);
  EXPECT_EQ(runtime.query.var_count, 64);
  reset_runtime();
  EXPECT_EQ(read(list_of_vars(65)), NO_CELL);
}

TEST_F(ReaderTest, NamesThatCannotBeInternedRefuseTheQuery) {
  // Interning every user atom slot fills the atom table, and the ASSERT stops the test if any name
  // fails, since every read below depends on a full table.
  for (int j = 0; j < USER_ATOMS; ++j) {
    std::string name = prolog_test::numbered("a", j);
    ASSERT_NE(intern_atom(name.data(), static_cast<std::uint32_t>(name.size())),
              ATOM_NONE);
  }
  // Names already in the table still read once it is full.
  EXPECT_NE(read("a0, a511"), NO_CELL);
  EXPECT_EQ(read("new_name"), NO_CELL);
  EXPECT_EQ(read("a0, f(x)"), NO_CELL);  // even where it only shortens
  EXPECT_EQ(read("'quoted new'"), NO_CELL);
}

}  // namespace
