#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "atoms.h"
#include "bindings.h"
#include "clause_store.h"
#include "repl.h"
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
  // Puts `text` where the interactive loop reads a query.
  void place_query(const std::string& text) {
    ASSERT_LT(text.size(), INPUT_LINE_BYTES);
    text.copy(runtime.arena.input_line, text.size());
    runtime.arena.input_line[text.size()] = '\0';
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
// fit) and with exactly that much room left. A chain (width 1) is a tree,
// stored path by path; one deeper than the native frames a copy takes goes
// on on the walk stack.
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
      {__LINE__, 3, 1, false, STORE_HEAP_CELLS, StoredShape::PATH_BY_PATH, 7},
      {__LINE__, 10, 1, true, 21, StoredShape::PATH_BY_PATH, 21},
      {__LINE__, 300, 1, true, STORE_HEAP_CELLS, StoredShape::PATH_BY_PATH_DEEP, 601},
      {__LINE__, 3, 2, false, STORE_HEAP_CELLS, StoredShape::SHARED, 10},
      {__LINE__, 10, 2, false, 4093, StoredShape::SHARED, 31},
      {__LINE__, 10, 2, false, 31, StoredShape::SHARED, 31},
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

// A fact is stored shared exactly when some cell of it is reached along
// two paths (a variable bound to it appears twice), since that takes fewer
// cells than storing it as it reads; a fact with no such cell is a tree
// and is stored path by path, however little room is left. Either way it
// reads back as the term asserted.
TEST_F(StoreTest, FactsReachingACellTwiceAreStoredSharedAndTreesPathByPath) {
  struct Row {
    int line;
    const char* query;  // binds F to the fact
    StoredShape shape;
    std::int32_t cells;
    const char* written;
  } rows[] = {
      {__LINE__, "F = p(f(a), f(a), X, X)", StoredShape::PATH_BY_PATH, 12, "p(f(a), f(a), _, _)"},
      {__LINE__, "S = f(a), F = p(S, S, X, X)", StoredShape::SHARED, 9, "p(f(a), f(a), _, _)"},
      {__LINE__, "X = a, F = p(X, X)", StoredShape::SHARED, 4, "p(a, a)"},
      {__LINE__, "F = p(X, X)", StoredShape::PATH_BY_PATH, 4, "p(_, _)"},
      {__LINE__, "L = [a, b], F = p(L, [c | L])", StoredShape::SHARED, 10, "p([a, b], [c, a, b])"},
      {__LINE__, "F = p([a, b], [c, a, b])", StoredShape::PATH_BY_PATH, 15, "p([a, b], [c, a, b])"},
      {__LINE__, "A = g(B), B = h(x), F = p(A, B)", StoredShape::SHARED, 8, "p(g(h(x)), h(x))"},
      // 11 levels of f(A, A) over x: 8 191 cells written out, 36 shared.
      {__LINE__,
       "A0 = x, A1 = f(A0, A0), A2 = f(A1, A1), A3 = f(A2, A2), A4 = f(A3, A3), "
       "A5 = f(A4, A4), A6 = f(A5, A5), A7 = f(A6, A6), A8 = f(A7, A7), A9 = f(A8, A8), "
       "A10 = f(A9, A9), A11 = f(A10, A10), F = d(A11)",
       StoredShape::SHARED, 36, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    for (std::int32_t room : {STORE_HEAP_CELLS, row.cells}) {
      SCOPED_TRACE(room);
      reset_runtime();
      runtime.run.store_top = STORE_HEAP_CELLS - room;
      place_query(std::string(row.query) + ", assert(F), fail.");
      answer_query_line();
      ASSERT_EQ(runtime.run.clause_count, 1);
      EXPECT_EQ(runtime.arena.clause_shapes[0], row.shape);
      EXPECT_EQ(runtime.run.store_top, STORE_HEAP_CELLS - room + row.cells);
      reset_query_state();
      const std::int32_t before = runtime.query.heap_top;
      CellRef copy = rename_fact(0);
      EXPECT_EQ(runtime.query.heap_top - before, row.cells);
      if (row.written) {
        EXPECT_EQ(written(copy), row.written);
      }
    }
  }
}

// A fact without sharing is stored as it reads, cell for cell: the rest
// of an argument chain before the argument, a list's head before its
// tail, each cell made after its parts; and renamed into the QueryHeap in
// the same order.
TEST_F(StoreTest, TreesAreStoredAndRenamedCellForCellAsTheyRead) {
  const AtomId a = intern_atom("a", 1);
  const AtomId b = intern_atom("b", 1);
  const AtomId f = intern_atom("f", 1);
  const AtomId p = intern_atom("p", 1);
  // p(a, f(X), [b]): [b] first, then f(X), then a.
  const Cell expected[] = {
      {TAG_ATOM, b, NO_CELL, NO_CELL},  // 0
      {TAG_NIL, 0, NO_CELL, NO_CELL},   // 1
      {TAG_CONS, 0, 0, 1},              // 2
      {TAG_ARG, 0, 2, NO_CELL},         // 3
      {TAG_VAR, 4, NO_CELL, NO_CELL},   // 4
      {TAG_ARG, 0, 4, NO_CELL},         // 5
      {TAG_STRUCT, f, 1, 5},            // 6
      {TAG_ARG, 0, 6, 3},               // 7
      {TAG_ATOM, a, NO_CELL, NO_CELL},  // 8
      {TAG_ARG, 0, 8, 7},               // 9
      {TAG_STRUCT, p, 3, 9},            // 10
  };
  // Each cell of the copy that starts at `base`, whose references are
  // those above moved by `base`.
  auto expect_cells = [&](const Cell* heap, std::int32_t base) {
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(std::size(expected)); ++k) {
      SCOPED_TRACE(k);
      Cell want = expected[k];
      const bool refers = want.tag == TAG_VAR || want.tag == TAG_CONS || want.tag == TAG_ARG ||
                          want.tag == TAG_STRUCT;
      if (want.tag == TAG_VAR) want.w1 += base;
      if (refers && want.tag != TAG_STRUCT && want.w2 != NO_CELL) want.w2 += base;
      if (refers && want.tag != TAG_VAR && want.w3 != NO_CELL) want.w3 += base;
      const Cell& got = heap[base + k];
      EXPECT_EQ(got.tag, want.tag);
      EXPECT_EQ(got.w1, want.w1);
      EXPECT_EQ(got.w2, want.w2);
      EXPECT_EQ(got.w3, want.w3);
    }
  };
  ASSERT_TRUE(assert_arg("t(p(a, f(X), [b]))"));
  EXPECT_EQ(runtime.arena.clause_shapes[0], StoredShape::PATH_BY_PATH);
  ASSERT_EQ(runtime.run.store_top, static_cast<std::int32_t>(std::size(expected)));
  EXPECT_EQ(runtime.arena.clause_table[0].term, 10);
  expect_cells(runtime.arena.store_heap, 0);
  const std::int32_t base = runtime.query.heap_top;
  EXPECT_EQ(rename_fact(0), base + 10);
  expect_cells(runtime.arena.query_heap, base);
}

// However many distinct variables a fact holds, and in whichever shape it
// was stored, each renaming gives every occurrence of one stored variable
// one fresh variable, and different stored variables different ones.
TEST_F(StoreTest, EveryOccurrenceOfAVariableRenamesToItsOneCopy) {
  // v(L0, ..., L15), each L a list of 64 elements: element i of them all
  // holds variable i mod 256, alone or in g(...).
  constexpr int LISTS = 16;
  constexpr int LENGTH = 64;
  struct Row {
    int line;
    int nesting;  // the very first element inside this many more g(...)
    bool shared;  // one g(V) cell for the four occurrences of V
    StoredShape shape;
  } rows[] = {
      {__LINE__, 0, false, StoredShape::PATH_BY_PATH},
      {__LINE__, 300, false, StoredShape::PATH_BY_PATH_DEEP},
      {__LINE__, 0, true, StoredShape::SHARED},
  };
  const AtomId g = intern_atom("g", 1);
  auto wrapped = [g](CellRef term) { return make_struct(g, 1, make_arg(term, NO_CELL)); };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    reset_runtime();
    CellRef elements[STORE_VARS];
    for (CellRef& element : elements) {
      element = make_var();
      if (row.shared) element = wrapped(element);
    }
    CellRef lists = NO_CELL;
    for (int j = LISTS - 1; j >= 0; --j) {
      CellRef list = make_nil();
      for (int k = LENGTH - 1; k >= 0; --k) {
        CellRef element = elements[(j * LENGTH + k) % STORE_VARS];
        if (j == 0 && k == 0) {
          for (int level = 0; level < row.nesting; ++level) element = wrapped(element);
        }
        list = make_cons(element, list);
      }
      lists = make_arg(list, lists);
    }
    ASSERT_TRUE(assert_fact(make_struct(intern_atom("v", 1), LISTS, lists)));
    EXPECT_EQ(runtime.arena.clause_shapes[0], row.shape);
    for (int use = 0; use < 2; ++use) {
      SCOPED_TRACE(use);
      const std::int32_t before = runtime.query.heap_top;
      const CellRef copy = rename_fact(0);
      CellRef seen[STORE_VARS];
      int wrong = 0;
      for (int j = 0; j < LISTS; ++j) {
        CellRef list = get_arg(copy, j);
        for (int k = 0; k < LENGTH; ++k) {
          const Cell& cons = query_cell(list);
          CellRef element = head_of(cons);
          while (query_cell(element).tag == TAG_STRUCT) element = get_arg(element, 0);
          ASSERT_EQ(query_cell(element).tag, TAG_VAR);
          ASSERT_GE(element, before);  // fresh, not one asserted
          const int i = j * LENGTH + k;
          if (i < STORE_VARS) {
            seen[i] = element;
            for (int earlier = 0; earlier < i; ++earlier) wrong += seen[earlier] == element;
          } else {
            wrong += seen[i % STORE_VARS] != element;
          }
          list = tail_of(cons);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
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
