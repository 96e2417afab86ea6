#include <gtest/gtest.h>

#include <string>

#include "atoms.h"
#include "bindings.h"
#include "clause_store.h"
#include "term_copy.h"
#include "runtime_fixture.h"
#include "unify.h"

namespace {

using namespace prolog;

class StoreTest : public prolog_test::RuntimeTest {
 protected:
  bool assert_arg(const std::string& text) { return assert_fact(arg(text, 0)); }
  bool retract_arg(const std::string& text) {
    return retract_fact(arg(text, 0));
  }
  // The stored term of slot n, renamed and written.
  std::string stored(std::int32_t slot) {
    return written(rename_fact(slot));
  }
};

TEST_F(StoreTest, AssertAcceptsOnlyAtomsAndCompounds) {
  struct Row {
    int line;
    const char* text;
    bool expected;
    std::int32_t store_cells;
  } rows[] = {
      {__LINE__, "t(foo)", true, 1},
      {__LINE__, "t(p(a))", true, 3},
      {__LINE__, "t(p(X, X))", true, 4},
      {__LINE__, "t(p([a | T], \"s\", 3))", true, 9},
      {__LINE__, "t(X)", false, 0},
      {__LINE__, "t(3)", false, 0},
      {__LINE__, "t(\"s\")", false, 0},
      {__LINE__, "t([a])", false, 0},
      {__LINE__, "t([])", false, 0},
      {__LINE__, "t(f())", false, 0},
      // a and its link were copied first and are given back
      {__LINE__, "t(p(f(), a))", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    EXPECT_EQ(assert_arg(row.text), row.expected);
    EXPECT_EQ(runtime.run.clause_count, row.expected);
    EXPECT_EQ(runtime.run.store_top, row.store_cells);
  }
}

TEST_F(StoreTest, BindingsAreFollowedWhenCopying) {
  CellRef chain = read("X = a, t(p(X))");
  CellRef unify_goal = argument_of(query_cell(chain));
  CellRef t = argument_of(query_cell(next_link_of(query_cell(chain))));
  ASSERT_TRUE(unify(get_arg(unify_goal, 0), get_arg(unify_goal, 1)));
  ASSERT_TRUE(assert_fact(get_arg(t, 0)));
  EXPECT_EQ(stored(0), "p(a)");
  EXPECT_EQ(runtime.arena.clause_table[0].functor, intern_atom("p", 1));
  EXPECT_EQ(runtime.arena.clause_table[0].arity, 1);
}

TEST_F(StoreTest, RenamingSharesOneFreshVariablePerStoredOne) {
  ASSERT_TRUE(assert_arg("t(p(X, X, Y))"));
  CellRef copy = rename_fact(0);
  CellRef x1 = get_arg(copy, 0);
  CellRef x2 = get_arg(copy, 1);
  CellRef y = get_arg(copy, 2);
  EXPECT_EQ(x1, x2);
  EXPECT_NE(x1, y);
  EXPECT_EQ(binding_of(query_cell(x1)), x1);  // fresh and unbound
  CellRef again = rename_fact(0);
  EXPECT_NE(get_arg(again, 0), x1);  // every use renames afresh
}

TEST_F(StoreTest, VariableLimitIsTwoHundredFiftySix) {
  auto term_with_vars = [](int n) {
    // p(V0, ..., Vn-1) built directly: a query names at most 64 variables.
    CellRef chain = NO_CELL;
    for (int i = 0; i < n; ++i) chain = make_arg(make_var(), chain);
    return make_struct(intern_atom("p", 1), n, chain);
  };
  EXPECT_TRUE(assert_fact(term_with_vars(256)));
  std::int32_t before = runtime.run.store_top;
  EXPECT_FALSE(assert_fact(term_with_vars(257)));
  EXPECT_EQ(runtime.run.clause_count, 1);
  // Refused before anything was copied: no cell is taken.
  EXPECT_EQ(runtime.run.store_top, before);
}

// 512 slots over the whole run, retracted facts included.
TEST_F(StoreTest, SlotsAreCountedForTheWholeRun) {
  for (int i = 0; i < 512; ++i) ASSERT_TRUE(assert_arg("t(f)")) << "assert number " << i + 1;
  EXPECT_TRUE(retract_arg("t(f)"));
  std::int32_t before = runtime.run.store_top;
  EXPECT_FALSE(assert_arg("t(g)"));
  EXPECT_EQ(runtime.run.store_top, before);  // refused after its copy: given back
}

// Refusals of every kind, many times over, take nothing for good: the
// StoreHeap ends where the stored facts alone put it.
TEST_F(StoreTest, RefusedAssertsGiveTheirCellsBack) {
  ASSERT_TRUE(assert_arg("t(p(a))"));
  const std::int32_t after_first = runtime.run.store_top;
  for (int i = 0; i < 1000; ++i) {
    SCOPED_TRACE(i);
    reset_query_state();
    CellRef chain = read("L = [a, b, c, d, e, f, g, h], X = f(L, X), t(X)");
    CellRef first = argument_of(query_cell(chain));
    CellRef second = argument_of(query_cell(next_link_of(query_cell(chain))));
    ASSERT_TRUE(unify(get_arg(first, 0), get_arg(first, 1)));
    ASSERT_TRUE(unify(get_arg(second, 0), get_arg(second, 1)));
    EXPECT_FALSE(assert_fact(get_arg(second, 0)));
    EXPECT_EQ(runtime.run.store_top, after_first);
  }
  EXPECT_EQ(runtime.run.clause_count, 1);
  ASSERT_TRUE(assert_arg("t(q(b))"));
  EXPECT_EQ(runtime.run.store_top, after_first + 3);
  EXPECT_EQ(stored(0), "p(a)");
  EXPECT_EQ(stored(1), "q(b)");
}

// A term that shares a subterm at every level (8^12 paths) is stored with
// one copy of each distinct cell, and renamed back the same way.
TEST_F(StoreTest, SharedSubtermsAreCopiedOnce) {
  CellRef term = make_atom(intern_atom("a", 1));
  for (int level = 0; level < 12; ++level) {
    CellRef chain = NO_CELL;
    for (int i = 0; i < 8; ++i) chain = make_arg(term, chain);
    term = make_struct(intern_atom("f", 1), 8, chain);
  }
  const std::int32_t before = runtime.run.store_top;
  ASSERT_TRUE(assert_fact(term));
  // A compound and 8 links a level, and the one atom at the bottom.
  EXPECT_EQ(runtime.run.store_top - before, 12 * 9 + 1);
  const std::int32_t query_before = runtime.query.heap_top;
  CellRef copy = rename_fact(0);
  EXPECT_EQ(runtime.query.heap_top - query_before, 12 * 9 + 1);
  EXPECT_TRUE(unifiable(copy, term));
  EXPECT_TRUE(retract_fact(term));
}

// f(T, ..., T) with `width` copies of the level below, `levels` deep, over
// `leaf`: few cells, width^levels paths.
CellRef shared_term(int levels, int width, CellRef leaf) {
  CellRef term = leaf;
  for (int level = 0; level < levels; ++level) {
    CellRef chain = NO_CELL;
    for (int i = 0; i < width; ++i) chain = make_arg(term, chain);
    term = make_struct(intern_atom("f", 1), width, chain);
  }
  return term;
}

// Every use of a fact takes as many QueryHeap cells as the fact took in
// the StoreHeap, however it was stored and wherever it lies, both with
// room to spare (a fact stored shared is not expanded, though it would
// fit) and with exactly that much room left.
TEST_F(StoreTest, EachUseTakesTheCellsItsFactTookStored) {
  struct Row {
    int line;
    int levels;
    int width;
    bool variable_leaf;
    std::int32_t store_room;  // StoreHeap cells left before the assert
    StoredShape shape;
    std::int32_t cells;
  } rows[] = {
      {__LINE__, 3, 2, false, STORE_HEAP_CELLS, StoredShape::PATH_BY_PATH, 29},
      {__LINE__, 10, 2, false, 4093, StoredShape::PATH_BY_PATH, 4093},
      {__LINE__, 10, 2, false, 4092, StoredShape::SHARED, 31},
      {__LINE__, 10, 2, true, 100, StoredShape::SHARED, 31},
      {__LINE__, 3, 2, true, 20, StoredShape::SHARED, 10},
      {__LINE__, 12, 8, false, STORE_HEAP_CELLS, StoredShape::SHARED, 12 * 9 + 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    CellRef leaf = row.variable_leaf ? make_var() : make_atom(intern_atom("a", 1));
    CellRef term = shared_term(row.levels, row.width, leaf);
    runtime.run.store_top = STORE_HEAP_CELLS - row.store_room;
    ASSERT_TRUE(assert_fact(term));
    EXPECT_EQ(runtime.arena.clause_shapes[0], row.shape);
    EXPECT_EQ(runtime.run.store_top - (STORE_HEAP_CELLS - row.store_room), row.cells);

    const std::int32_t before = runtime.query.heap_top;
    CellRef copy = rename_fact(0);
    EXPECT_EQ(runtime.query.heap_top - before, row.cells);
    EXPECT_TRUE(unifiable(copy, term));

    runtime.query.heap_top = QUERY_HEAP_CELLS - row.cells;
    EXPECT_EQ(prolog_test::exhausted_by([] { rename_fact(0); }), std::nullopt);
    EXPECT_EQ(runtime.query.heap_top, QUERY_HEAP_CELLS);
  }
}

// A small term that shares a compound is stored path by path, cell for
// cell as it reads, like any other; only when that would not fit the
// StoreHeap does the copy share the compound, and then the fact still fits.
TEST_F(StoreTest, SmallSharedTermsAreCopiedPathByPathWhileTheyFit) {
  CellRef inner = make_struct(intern_atom("f", 1), 1,
                              make_arg(make_atom(intern_atom("a", 1)), NO_CELL));
  CellRef term = make_struct(intern_atom("p", 1), 2,
                             make_arg(inner, make_arg(inner, NO_CELL)));
  // p, 2 links, and f(a) (f, a link, a) twice.
  const std::int32_t path_by_path = 3 + 2 * 3;
  const std::int32_t before = runtime.run.store_top;
  ASSERT_TRUE(assert_fact(term));
  EXPECT_EQ(runtime.run.store_top - before, path_by_path);

  runtime.run.store_top = STORE_HEAP_CELLS - (path_by_path - 1);
  ASSERT_TRUE(assert_fact(term));
  EXPECT_EQ(runtime.run.store_top, STORE_HEAP_CELLS - (path_by_path - 1) + 3 + 3);
  EXPECT_EQ(stored(1), "p(f(a), f(a))");
}

TEST_F(StoreTest, RetractRemovesTheEarliestMatchAndKeepsItsBindings) {
  ASSERT_TRUE(assert_arg("t(p(1))"));
  ASSERT_TRUE(assert_arg("t(q(2))"));
  ASSERT_TRUE(assert_arg("t(q(3))"));
  EXPECT_FALSE(retract_arg("t(r(X))"));
  EXPECT_EQ(runtime.query.choice_depth, 0);
  CellRef x = arg("t(q(X))", 0);
  std::int32_t top_before = runtime.query.heap_top;
  ASSERT_TRUE(retract_fact(x));
  EXPECT_EQ(answer(), "X = 2.\r\n");
  EXPECT_EQ(runtime.query.choice_depth, 0);
  EXPECT_GT(runtime.query.heap_top, top_before);  // the renaming stays in use
  EXPECT_EQ(runtime.arena.clause_table[0].live, 1);
  EXPECT_EQ(runtime.arena.clause_table[1].live, 0);
  EXPECT_EQ(runtime.arena.clause_table[2].live, 1);
}

TEST_F(StoreTest, ScansStartAtTheFirstLiveSlot) {
  for (const char* fact : {"t(a)", "t(b)", "t(c)", "t(d)"}) {
    ASSERT_TRUE(assert_arg(fact));
  }
  ASSERT_TRUE(retract_arg("t(b)"));
  EXPECT_EQ(runtime.run.first_live_slot, 0);
  ASSERT_TRUE(retract_arg("t(a)"));
  EXPECT_EQ(runtime.run.first_live_slot, 2);  // past both retracted slots
  ASSERT_TRUE(retract_arg("t(d)"));
  ASSERT_TRUE(retract_arg("t(c)"));
  EXPECT_EQ(runtime.run.first_live_slot, 4);
  ASSERT_TRUE(assert_arg("t(e)"));
  EXPECT_TRUE(retract_arg("t(X)"));
  EXPECT_EQ(answer(), "X = e.\r\n");
}

TEST_F(StoreTest, RetractOfAVariableTakesTheFirstFactOfAnyKind) {
  ASSERT_TRUE(assert_arg("t(first)"));
  ASSERT_TRUE(assert_arg("t(p(a))"));
  ASSERT_TRUE(retract_arg("t(X)"));
  EXPECT_EQ(answer(), "X = first.\r\n");
  ASSERT_TRUE(retract_arg("t(X)"));
  EXPECT_EQ(answer(), "X = p(a).\r\n");
  EXPECT_FALSE(retract_arg("t(X)"));
}

}  // namespace
