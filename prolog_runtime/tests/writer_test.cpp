/*
 * Tests the term writer through the runtime fixture: the text of each kind of term, variables and
 * list tails bound after a term is built, one write per piece, cyclic terms cut by a marker, and
 * answer lines.
 */
#include <gtest/gtest.h>

#include "fake_console.h"
#include "atoms.h"
#include "runtime_fixture.h"
#include "unify.h"
#include "writer.h"

namespace {

using namespace prolog;
using WriterTest = prolog_test::RuntimeTest;

TEST_F(WriterTest, TermsAsWritten) {
  struct Row {
    // Shown by SCOPED_TRACE, so a failure names its row.
    int line;
    const char* term;  // read as the argument of t(...)
    const char* expected;
  } rows[] = {
      {__LINE__, "X", "_"},
      {__LINE__, "john", "john"},
      {__LINE__, "'hello world'", "hello world"},
      {__LINE__, "\"it's\"", "\"it's\""},
      {__LINE__, "''", ""},
      {__LINE__, "\"\"", "\"\""},
      {__LINE__, "0", "0"},
      {__LINE__, "-1", "-1"},
      {__LINE__, "2147483647", "2147483647"},
      {__LINE__, "-2147483648", "-2147483648"},
      {__LINE__, "[]", "[]"},
      {__LINE__, "'[]'", "[]"},
      {__LINE__, "[a, b, c]", "[a, b, c]"},
      {__LINE__, "[a, b | T]", "[a, b | _]"},
      {__LINE__, "[a, b | c]", "[a, b | c]"},
      {__LINE__, "[[a], b]", "[[a], b]"},
      {__LINE__, "[a | f(b)]", "[a | f(b)]"},
      {__LINE__, "f(a, g(b, c), [d])", "f(a, g(b, c), [d])"},
      {__LINE__, "f()", "f()"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Reset for each row, as every row reads its own term.
    reset_runtime();
    EXPECT_EQ(written(arg(std::string("t(") + row.term + ")", 0)), row.expected);
  }
}

TEST_F(WriterTest, BindingChainsAndBoundTailsAreFollowed) {
  CellRef chain = read("t(X, Y, L, T)");
  CellRef t = argument_of(query_cell(chain));
  CellRef x = get_arg(t, 0), y = get_arg(t, 1), l = get_arg(t, 2),
          tail = get_arg(t, 3);
  // X is bound to Y and Y to john, so writing X must follow both bindings.
  ASSERT_TRUE(unify(x, y));
  ASSERT_TRUE(unify(y, make_atom(ATOM_JOHN)));
  EXPECT_EQ(written(x), "john");
  // The tail T is bound only after the list is built, so the writer dereferences the rest of the
  // list at each step.
  ASSERT_TRUE(unify(l, make_cons(make_atom(ATOM_JOHN), tail)));
  ASSERT_TRUE(unify(tail, make_cons(make_int(1), make_nil())));
  EXPECT_EQ(written(l), "[john, 1]");
}

TEST_F(WriterTest, EveryPieceIsOneWrite) {
  written(arg("t(f(ab, [1, -2]))", 0));
  // Traced: "f" 1, "(" 1, "ab" 2, ", " 2, "[" 1, "1" 1, ", " 2, "-2" 2, "]" 1, ")" 1.
  std::vector<std::size_t> expected = {1, 1, 2, 2, 1, 1, 2, 2, 1, 1};
  EXPECT_EQ(os::fake_console::write_sizes(), expected);  // f ( ab , [ 1 , -2 ] )
}

TEST_F(WriterTest, CyclicTermsEndWithAMarker) {
  struct Row {
    int line;
    const char* query;
  } rows[] = {
      {__LINE__, "X = f(X)"},
      {__LINE__, "X = [a | X]"},
      {__LINE__, "X = [X]"},
      {__LINE__, "X = f(a, [b | X])"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    CellRef g = goal(row.query);
    // Unification has no occurs check, so binding X to a term holding X makes it cyclic.
    ASSERT_TRUE(unify(get_arg(g, 0), get_arg(g, 1)));
    std::string text = written(get_arg(g, 0));
    EXPECT_NE(text.find(CYCLE_MARKER), std::string::npos) << text;
    // The cut path and the bounded nodes after it keep the text short.
    EXPECT_LT(text.size(), 200u) << text;
  }
}

TEST_F(WriterTest, AnswersListEveryVariableInOrder) {
  // Variables are listed in order of first appearance, the anonymous one included; the query is
  // only read, so each is still unbound and written as "_".
  read("Y = 1, X = f(Z), _ = a");
  EXPECT_EQ(answer(), "Y = _, X = _, Z = _, _ = _.\r\n");
  EXPECT_EQ(runtime.query.solution_count, 1);
  read("true");
  EXPECT_EQ(answer(), "true.\r\n");
  EXPECT_EQ(runtime.query.solution_count, 2);
}

}  // namespace
