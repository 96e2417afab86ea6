/*
 * Tests bindings and choice frames: binding keeps a variable's tag and deref follows the chain,
 * undo_to unbinds newest first down to a mark, pop_frame undoes bindings and gives back cells made
 * since its push_frame while drop_frame keeps them for the older frame, and full trail and choice
 * stacks report their Capacity.
 */
#include <gtest/gtest.h>

#include "bindings.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;
using BindingsTest = prolog_test::RuntimeTest;

// A variable is unbound when its binding word refers to its own cell.
bool unbound(CellRef v) { return binding_of(query_cell(v)) == v; }

TEST_F(BindingsTest, DerefFollowsTheWholeChain) {
  CellRef x = make_var();
  CellRef y = make_var();
  CellRef a = make_atom(prolog_test::atom("a"));
  EXPECT_EQ(deref(x), x);
  EXPECT_EQ(deref(a), a);
  bind(x, y);
  bind(y, a);
  EXPECT_EQ(deref(x), a);
  EXPECT_EQ(query_cell(x).tag, TAG_VAR);  // binding keeps the tag
}

TEST_F(BindingsTest, UndoUnbindsNewestFirstDownToTheMark) {
  CellRef x = make_var();
  CellRef y = make_var();
  std::int32_t mark = runtime.query.trail_top;
  bind(x, make_atom(prolog_test::atom("a")));
  bind(y, x);
  EXPECT_EQ(runtime.arena.trail[mark], x);
  EXPECT_EQ(runtime.arena.trail[mark + 1], y);
  undo_to(mark + 1);
  EXPECT_TRUE(unbound(y));
  EXPECT_FALSE(unbound(x));
  undo_to(mark);
  EXPECT_TRUE(unbound(x));
  EXPECT_EQ(runtime.query.trail_top, mark);
  undo_to(mark + 5);  // a mark above the top changes nothing
  EXPECT_EQ(runtime.query.trail_top, mark);
}

TEST_F(BindingsTest, PopUndoesBindingsAndGivesBackCells) {
  CellRef vars[3] = {make_var(), make_var(), make_var()};
  push_frame();
  for (CellRef v : vars) bind(v, make_int(1));  // 3 bindings
  make_nil();
  make_nil();  // 5 cells in all
  // 3 variables made before the frame, then 3 ints and 2 nils after it: popping returns the top to
  // 3.
  EXPECT_EQ(runtime.query.heap_top, 8);
  pop_frame();
  EXPECT_EQ(runtime.query.heap_top, 3);
  EXPECT_EQ(runtime.query.trail_top, 0);
  for (CellRef v : vars) EXPECT_TRUE(unbound(v));
  EXPECT_EQ(runtime.query.choice_depth, 0);
}

TEST_F(BindingsTest, DropKeepsBindingsForTheOlderFrame) {
  CellRef x = make_var();
  push_frame();  // A
  push_frame();  // B
  bind(x, make_int(1));
  // Dropping B leaves x bound and its int kept; popping A then undoes the binding and frees the
  // int, back to the one cell made before A.
  drop_frame();
  EXPECT_FALSE(unbound(x));
  EXPECT_EQ(runtime.query.choice_depth, 1);
  pop_frame();  // A
  EXPECT_TRUE(unbound(x));
  EXPECT_EQ(runtime.query.heap_top, 1);
}

TEST_F(BindingsTest, PopAndDropOnEmptyStackChangeNothing) {
  CellRef x = make_var();
  bind(x, make_int(1));
  pop_frame();
  drop_frame();
  EXPECT_EQ(runtime.query.heap_top, 2);
  EXPECT_EQ(runtime.query.trail_top, 1);
  EXPECT_EQ(runtime.query.choice_depth, 0);
}

TEST_F(BindingsTest, FullTrailIsExhausted) {
  CellRef x = make_var();
  // Binding x to itself is still trailed, so each call uses one entry.
  for (int i = 0; i < TRAIL_ENTRIES; ++i) bind(x, x);  // each is recorded
  EXPECT_EQ(runtime.query.trail_top, TRAIL_ENTRIES);
  EXPECT_EQ(prolog_test::exhausted_by([x] { bind(x, x); }), Capacity::TRAIL);
}

TEST_F(BindingsTest, FullChoiceStackIsExhausted) {
  for (int i = 0; i < CHOICE_FRAMES; ++i) push_frame();
  EXPECT_EQ(runtime.query.choice_depth, CHOICE_FRAMES);
  EXPECT_EQ(prolog_test::exhausted_by(push_frame), Capacity::CHOICE_STACK);
}

}  // namespace
