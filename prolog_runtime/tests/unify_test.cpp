#include <gtest/gtest.h>

#include "bindings.h"
#include "runtime_fixture.h"
#include "unify.h"

namespace {

using namespace prolog;

class UnifyTest : public prolog_test::RuntimeTest {};

// Each row unifies the two sides of a comparison read from `text` and
// checks the result and the query's variables afterwards.
TEST_F(UnifyTest, Table) {
  struct Row {
    int line;
    const char* text;
    bool expected;
    const char* answer;
  } rows[] = {
      {__LINE__, "X = X", true, "X = _.\r\n"},
      {__LINE__, "a = X", true, "X = a.\r\n"},
      {__LINE__, "f(X, b) = f(a, c)", false, "X = _.\r\n"},
      {__LINE__, "f(X, b) = f(a, b)", true, "X = a.\r\n"},
      {__LINE__, "'[]' = []", false, "true.\r\n"},
      {__LINE__, "\"abc\" = abc", false, "true.\r\n"},
      {__LINE__, "f() = f", false, "true.\r\n"},
      {__LINE__, "f(a) = f(a, b)", false, "true.\r\n"},
      {__LINE__, "f(a) = g(a)", false, "true.\r\n"},
      {__LINE__, "[] = []", true, "true.\r\n"},
      {__LINE__, "7 = 7", true, "true.\r\n"},
      {__LINE__, "7 = 8", false, "true.\r\n"},
      {__LINE__, "\"s\" = \"s\"", true, "true.\r\n"},
      {__LINE__, "[1, 2 | T] = [1, 2, 3]", true, "T = [3].\r\n"},
      {__LINE__, "X = f(X)", true, "X = f(f(f(f(f(f(f(f(...)))))))).\r\n"},
      {__LINE__, "[A, B, A] = [1, 2, 3]", false, "A = _, B = _.\r\n"},
      {__LINE__, "f(A, g(B, A)) = f(1, g(2, C))", true, "A = 1, B = 2, C = 1.\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    CellRef g = goal(row.text);
    std::int32_t trail_before = runtime.query.trail_top;
    bool result = unify(get_arg(g, 0), get_arg(g, 1));
    EXPECT_EQ(result, row.expected);
    if (!result) {
      EXPECT_EQ(runtime.query.trail_top, trail_before);
    }
    EXPECT_EQ(answer(), row.answer);
  }
}

TEST_F(UnifyTest, TwoVariablesBindFirstToSecond) {
  CellRef x = make_var();
  CellRef y = make_var();
  ASSERT_TRUE(unify(x, y));
  EXPECT_EQ(binding_of(query_cell(x)), y);
  EXPECT_EQ(binding_of(query_cell(y)), y);
  ASSERT_TRUE(unify(y, make_int(5)));
  EXPECT_EQ(int_of(query_cell(deref(x))), 5);
}

TEST_F(UnifyTest, CyclicTermsFailInsteadOfLooping) {
  CellRef chain = read("X = f(X), Y = f(Y), X = Y");
  CellRef goals[3];
  for (CellRef& each : goals) {
    each = argument_of(query_cell(chain));
    chain = next_link_of(query_cell(chain));
  }
  ASSERT_TRUE(unify(get_arg(goals[0], 0), get_arg(goals[0], 1)));
  ASSERT_TRUE(unify(get_arg(goals[1], 0), get_arg(goals[1], 1)));
  std::int32_t trail_before = runtime.query.trail_top;
  EXPECT_FALSE(unify(get_arg(goals[2], 0), get_arg(goals[2], 1)));
  EXPECT_EQ(runtime.query.trail_top, trail_before);
}

TEST_F(UnifyTest, LongListsUnifyWithoutDeepRecursion) {
  // Lists of 1000 elements: equal ones unify, and a difference in the
  // last element is found and every binding before it undone.
  auto list = [](int last) {
    CellRef tail = make_nil();
    tail = make_cons(make_int(last), tail);
    for (int i = 0; i < 999; ++i) tail = make_cons(make_int(i), tail);
    return tail;
  };
  auto open_list = [](int last) {
    CellRef tail = make_cons(make_int(last), make_nil());
    for (int i = 0; i < 999; ++i) tail = make_cons(make_var(), tail);
    return tail;
  };
  EXPECT_TRUE(unify(list(1), list(1)));
  std::int32_t trail_before = runtime.query.trail_top;
  EXPECT_FALSE(unify(open_list(2), list(1)));
  EXPECT_EQ(runtime.query.trail_top, trail_before);
  EXPECT_TRUE(unify(open_list(1), list(1)));
  EXPECT_EQ(runtime.query.trail_top, trail_before + 999);
}

// f(S, ..., S) nested `depth` times around `leaf`, each level holding the
// one below `arity` times: arity^depth paths through depth + 1 compounds.
CellRef shared_struct(int arity, int depth, CellRef leaf) {
  CellRef term = leaf;
  for (int level = 0; level < depth; ++level) {
    CellRef chain = NO_CELL;
    for (int i = 0; i < arity; ++i) chain = make_arg(term, chain);
    term = make_struct(prolog_test::atom("f"), arity, chain);
  }
  return term;
}
// [S | S] nested the same way: sharing through heads and tails.
CellRef shared_list(int depth, CellRef leaf) {
  CellRef term = leaf;
  for (int level = 0; level < depth; ++level) term = make_cons(term, term);
  return term;
}

// Walking every path of these would not end; each distinct pair of
// compounds is walked once, and a variable at the bottom is bound once.
TEST_F(UnifyTest, SharedSubtermsAreWalkedOncePerPair) {
  enum Leaf { ATOM_A, ATOM_B, VARIABLE };
  struct Row {
    int line;
    int arity;  // 0 for the list shape
    int depth;
    Leaf left;
    Leaf right;
    bool expected;
    std::int32_t bindings;
  } rows[] = {
      {__LINE__, 64, 6, ATOM_A, ATOM_A, true, 0},
      {__LINE__, 8, 12, ATOM_A, ATOM_A, true, 0},
      {__LINE__, 8, 12, ATOM_A, ATOM_B, false, 0},
      {__LINE__, 8, 12, ATOM_A, VARIABLE, true, 1},
      {__LINE__, 2, 60, VARIABLE, VARIABLE, true, 1},
      {__LINE__, 0, 60, ATOM_A, ATOM_A, true, 0},
      {__LINE__, 0, 60, VARIABLE, ATOM_B, true, 1},
      {__LINE__, 0, 60, ATOM_B, ATOM_A, false, 0},
  };
  auto leaf = [](Leaf kind) {
    return kind == VARIABLE ? make_var() : make_atom(prolog_test::atom(kind == ATOM_A ? "a" : "b"));
  };
  auto term = [&](const Row& row, Leaf kind) {
    return row.arity == 0 ? shared_list(row.depth, leaf(kind))
                          : shared_struct(row.arity, row.depth, leaf(kind));
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_query_state();
    CellRef a = term(row, row.left);
    CellRef b = term(row, row.right);
    EXPECT_EQ(unifiable(a, b), row.expected);
    EXPECT_EQ(runtime.query.trail_top, 0);
    EXPECT_EQ(unify(a, b), row.expected);
    EXPECT_EQ(runtime.query.trail_top, row.bindings);
    EXPECT_EQ(unify(a, b), row.expected);  // bound now: nothing more to bind
    EXPECT_EQ(runtime.query.trail_top, row.bindings);
  }
}

// A pair met again inside its own walk is a cycle, not a proof: the walk
// goes on round it and fails at the depth bound, as cyclic terms that
// share nothing do.
TEST_F(UnifyTest, CyclicTermsThatShareStillFail) {
  for (const char* text : {"X = f(X, X), Y = f(Y, Y), X = Y",
                           "X = [X | X], Y = [Y | Y], X = Y",
                           "X = f(A, A, C), A = g(A), Y = f(B, B, D), "
                           "B = g(B), X = Y"}) {
    SCOPED_TRACE(text);
    reset_query_state();
    CellRef chain = read(text);
    CellRef last = NO_CELL;
    for (; chain != NO_CELL; chain = next_link_of(query_cell(chain))) {
      last = argument_of(query_cell(chain));
      if (next_link_of(query_cell(chain)) != NO_CELL) {
        ASSERT_TRUE(unify(get_arg(last, 0), get_arg(last, 1)));
      }
    }
    std::int32_t trail_before = runtime.query.trail_top;
    EXPECT_FALSE(unify(get_arg(last, 0), get_arg(last, 1)));
    EXPECT_EQ(runtime.query.trail_top, trail_before);
  }
}


TEST_F(UnifyTest, UnifiableKeepsNoBinding) {
  CellRef x = make_var();
  CellRef a = make_atom(prolog_test::atom("a"));
  EXPECT_TRUE(unifiable(x, a));
  EXPECT_EQ(binding_of(query_cell(x)), x);
  EXPECT_FALSE(unifiable(a, make_atom(prolog_test::atom("b"))));
  EXPECT_EQ(runtime.query.choice_depth, 0);
  EXPECT_EQ(runtime.query.trail_top, 0);
}

}  // namespace
