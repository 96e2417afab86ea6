/*
 * Checks the cell heaps under the shared runtime fixture: which words each constructor writes,
 * that cells are handed out from index 0 in order, that the QueryHeap and StoreHeap keep separate
 * tops, and that each heap reports its own Capacity once its last cell is given.
 */
#include <gtest/gtest.h>

#include "arena.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;
using prolog_test::exhausted_by;
using prolog_test::RuntimeTest;

using ArenaTest = RuntimeTest;

// Compares every word, since each row also expects the words a constructor leaves alone to hold
// -1.
bool same(const Cell& a, const Cell& b) {
  return a.tag == b.tag && a.w1 == b.w1 && a.w2 == b.w2 && a.w3 == b.w3;
}

TEST_F(ArenaTest, ConstructorsWriteOnlyTheirWords) {
  struct Row {
    int line;
    CellRef (*make)();
    Cell expected;
  } rows[] = {
      {__LINE__, [] { return make_nil(); }, {TAG_NIL, 0, -1, -1}},
      {__LINE__, [] { return make_atom(3); }, {TAG_ATOM, 3, -1, -1}},
      {__LINE__, [] { return make_int(-7); }, {TAG_INT, -7, -1, -1}},
      {__LINE__, [] { return make_str(40); }, {TAG_STR, 40, -1, -1}},
      {__LINE__, [] { return make_cons(7, 9); }, {TAG_CONS, 0, 7, 9}},
      {__LINE__, [] { return make_arg(4, NO_CELL); }, {TAG_ARG, 0, 4, -1}},
      {__LINE__, [] { return make_struct(36, 0, NO_CELL); },
       {TAG_STRUCT, 36, 0, -1}},
      {__LINE__, [] { return make_struct(36, 2, 5); }, {TAG_STRUCT, 36, 2, 5}},
  };
  // Rows share one fixture heap, so each is checked through the reference its constructor returns
  // rather than a fixed index; the traced line number tells which row failed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    CellRef ref = row.make();
    EXPECT_TRUE(same(query_cell(ref), row.expected));
  }
}

TEST_F(ArenaTest, CellsAreHandedOutInOrderAndFreshAfterReset) {
  EXPECT_EQ(make_cons(7, 9), 0);
  EXPECT_EQ(make_var(), 1);
  EXPECT_TRUE(same(query_cell(1), Cell{TAG_VAR, 1, -1, -1}));  // its own binding
  // Resetting the query state sets the heap top back to 0, so the next cell reuses index 0 and is
  // written afresh.
  reset_query_state();
  CellRef again = make_atom(5);
  EXPECT_EQ(again, 0);
  EXPECT_TRUE(same(query_cell(again), Cell{TAG_ATOM, 5, -1, -1}));
}

TEST_F(ArenaTest, HeapsAreSeparate) {
  for (int i = 0; i < 6; ++i) make_atom(10 + i);
  for (int i = 0; i < 6; ++i) make_store(TAG_ARG, 0, 100 + i, NO_CELL);
  EXPECT_EQ(query_cell(5).tag, TAG_ATOM);
  EXPECT_EQ(store_cell(5).tag, TAG_ARG);
  EXPECT_EQ(argument_of(store_cell(5)), 105);
  EXPECT_EQ(runtime.query.heap_top, 6);
  EXPECT_EQ(runtime.run.store_top, 6);
}

// 16383 cells fill indices 0 to 16382, so index 16383 is the last one given; after it any
// constructor, a variable as well, reports QUERY_HEAP.
TEST_F(ArenaTest, LastQueryCellIsGivenThenTheQueryHeapIsExhausted) {
  for (int i = 0; i < 16383; ++i) make_int(i);
  EXPECT_EQ(make_nil(), 16383);
  EXPECT_EQ(exhausted_by([] { make_int(1); }), Capacity::QUERY_HEAP);
  EXPECT_EQ(exhausted_by([] { make_var(); }), Capacity::QUERY_HEAP);
}

TEST_F(ArenaTest, LastStoreCellIsGivenThenTheStoreHeapIsExhausted) {
  for (int i = 0; i < 16383; ++i) make_store(TAG_ARG, 0, i, NO_CELL);
  EXPECT_EQ(make_store(TAG_ARG, 0, 0, NO_CELL), 16383);
  EXPECT_EQ(exhausted_by([] { make_store(TAG_ARG, 0, 0, NO_CELL); }), Capacity::STORE_HEAP);
}

}  // namespace
