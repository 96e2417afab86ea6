/*
 * Checks the compiled program through the RuntimeTest fixture. Building a clause copies its head
 * and body goals onto the query heap, with the body chain ending at a continuation the caller
 * gives. Each build gets its own variables, and lookup matches atom and arity exactly. The
 * starting query is the single goal main.
 */
#include <gtest/gtest.h>

#include "atoms.h"
#include "program.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;
using ProgramTest = prolog_test::RuntimeTest;

// Each row names a predicate key, a clause index, the heap cells one copy takes, and how its head
// and body goals are written. For example, the second ancestor clause takes 14 cells, and its
// chain runs parent, then ancestor, before reaching the continuation.
TEST_F(ProgramTest, EachClauseBuildsItsCopyInFrontOfTheContinuation) {
  struct Row {
    int line;
    AtomId functor;
    std::int32_t arity;
    int clause;
    std::int32_t cells;
    const char* head;
    const char* body;  // goals written in order, "" for a fact
  } rows[] = {
      {__LINE__, ATOM_PARENT, 2, 0, 5, "parent(john, mary)", ""},
      {__LINE__, ATOM_PARENT, 2, 2, 5, "parent(susan, anna)", ""},
      {__LINE__, ATOM_ANCESTOR, 2, 0, 9, "ancestor(_, _)", "parent(_, _) "},
      {__LINE__, ATOM_ANCESTOR, 2, 1, 14, "ancestor(_, _)",
       "parent(_, _) ancestor(_, _) "},
      {__LINE__, ATOM_MAIN, 0, 0, 7, "main",
       "writeln(Interactive PROLOG runtime) repl "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // Every row builds on a runtime reset as at start, so each row's cell count is taken from the
    // same state.
    reset_runtime();
    const CompiledPredicate* predicate = find_compiled(row.functor, row.arity);
    ASSERT_NE(predicate, nullptr);
    // A one-link chain holding the atom true; the built body must end at exactly this cell, not
    // merely at some chain end.
    CellRef continuation = make_arg(make_atom(ATOM_TRUE), NO_CELL);
    std::int32_t before = runtime.query.heap_top;
    BuiltClause clause = build_clause(predicate->clauses[row.clause], continuation);
    EXPECT_EQ(runtime.query.heap_top - before, row.cells);
    EXPECT_EQ(written(clause.head), row.head);
    std::string body;
    CellRef link = clause.chain;
    // The walk also stops at NO_CELL, so a chain that never meets the continuation ends the loop
    // and fails the check that follows.
    for (; link != continuation && link != NO_CELL; link = next_link_of(query_cell(link))) {
      body += written(argument_of(query_cell(link))) + " ";
    }
    EXPECT_EQ(body, row.body);
    EXPECT_EQ(link, continuation);
  }
}

// Head X and the first argument of the parent goal are one cell within a build, while a second
// build of the same clause gets a different cell.
TEST_F(ProgramTest, RuleVariablesAreSharedWithinOneBuildOnly) {
  const CompiledPredicate* ancestor = find_compiled(ATOM_ANCESTOR, 2);
  BuiltClause first = build_clause(ancestor->clauses[1], NO_CELL);
  BuiltClause second = build_clause(ancestor->clauses[1], NO_CELL);
  CellRef x = get_arg(first.head, 0);
  CellRef parent_goal = argument_of(query_cell(first.chain));
  EXPECT_EQ(get_arg(parent_goal, 0), x);
  EXPECT_NE(get_arg(second.head, 0), x);
}

// Only parent/2, ancestor/2 and main/0 resolve, and parent/2 holds three clauses.
TEST_F(ProgramTest, OnlyExactKeysAreCompiled) {
  EXPECT_EQ(find_compiled(ATOM_ANCESTOR, 3), nullptr);
  EXPECT_EQ(find_compiled(ATOM_PARENT, 1), nullptr);
  EXPECT_EQ(find_compiled(ATOM_MAIN, 1), nullptr);
  EXPECT_EQ(find_compiled(ATOM_PARENT, 2)->clauses.size(), 3u);
}

// From a reset runtime the starting query takes two heap cells and is one link with no next link.
TEST_F(ProgramTest, InitialQueryIsMainAlone) {
  CellRef chain = initial_query();
  EXPECT_EQ(runtime.query.heap_top, 2);
  EXPECT_EQ(written(argument_of(query_cell(chain))), "main");
  EXPECT_EQ(next_link_of(query_cell(chain)), NO_CELL);
}

}  // namespace
