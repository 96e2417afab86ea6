#include "program.h"

#include "atoms.h"
#include "query_vars.h"

namespace prolog {

namespace {

constexpr ClauseArg V(std::int32_t number) { return {true, number}; }
constexpr ClauseArg A(AtomId id) { return {false, id}; }

// A clause of `head` and up to two body goals; its variables are numbered
// by first appearance, so their count is one more than the highest number.
constexpr CompiledClause compiled_clause(ClauseGoal head, ClauseGoal first = {},
                                         ClauseGoal second = {}) {
  CompiledClause clause{head, {first, second}, 0, 0};
  auto count_vars = [&clause](const ClauseGoal& goal) {
    for (std::int32_t i = 0; i < goal.arity; ++i) {
      const ClauseArg& arg = goal.args[i];
      if (arg.is_var && static_cast<std::uint32_t>(arg.value) >= clause.var_count) {
        clause.var_count = static_cast<std::uint32_t>(arg.value) + 1;
      }
    }
  };
  count_vars(head);
  for (const ClauseGoal& goal : clause.body) {
    if (goal.functor == ATOM_NONE) break;
    count_vars(goal);
    ++clause.body_count;
  }
  return clause;
}

// The program, predicate by predicate in the order a goal is tested
// against them, each predicate's clauses in the order they are tried.

// ancestor(X, Y) :- parent(X, Y).
// ancestor(X, Y) :- parent(X, Z), ancestor(Z, Y).
constexpr CompiledClause ANCESTOR[] = {
    compiled_clause({ATOM_ANCESTOR, 2, {V(0), V(1)}}, {ATOM_PARENT, 2, {V(0), V(1)}}),
    compiled_clause({ATOM_ANCESTOR, 2, {V(0), V(1)}}, {ATOM_PARENT, 2, {V(0), V(2)}},
                    {ATOM_ANCESTOR, 2, {V(2), V(1)}}),
};
// main :- writeln('Interactive PROLOG runtime'), repl.
constexpr CompiledClause MAIN[] = {
    compiled_clause({ATOM_MAIN}, {ATOM_WRITELN, 1, {A(ATOM_BANNER)}}, {ATOM_REPL}),
};
// parent(john, mary).  parent(mary, susan).  parent(susan, anna).
constexpr CompiledClause PARENT[] = {
    compiled_clause({ATOM_PARENT, 2, {A(ATOM_JOHN), A(ATOM_MARY)}}),
    compiled_clause({ATOM_PARENT, 2, {A(ATOM_MARY), A(ATOM_SUSAN)}}),
    compiled_clause({ATOM_PARENT, 2, {A(ATOM_SUSAN), A(ATOM_ANNA)}}),
};

// A predicate's key is its clauses' head.
constexpr CompiledPredicate predicate(std::span<const CompiledClause> clauses) {
  return {clauses[0].head.functor, clauses[0].head.arity, clauses};
}

constexpr CompiledPredicate COMPILED_PREDICATES[] = {
    predicate(ANCESTOR),
    predicate(MAIN),
    predicate(PARENT),
};

CellRef build_arg(const ClauseArg& arg) {
  return arg.is_var ? clause_var(arg.value) : make_atom(arg.value);
}

// Arguments are built from the last to the first, the compound cell last.
CellRef build_goal(const ClauseGoal& goal) {
  if (goal.arity == 0) return make_atom(goal.functor);
  CellRef chain = NO_CELL;
  for (std::int32_t i = goal.arity - 1; i >= 0; --i) {
    CellRef argument = build_arg(goal.args[i]);
    chain = make_arg(argument, chain);
  }
  return make_struct(goal.functor, goal.arity, chain);
}

}  // namespace

// The body is built from its last goal to its first.
BuiltClause build_clause(const CompiledClause& clause, CellRef continuation) {
  reset_clause_vars(clause.var_count);
  CellRef head = build_goal(clause.head);
  CellRef chain = continuation;
  for (std::int32_t i = clause.body_count - 1; i >= 0; --i) {
    CellRef goal = build_goal(clause.body[i]);
    chain = make_arg(goal, chain);
  }
  return {head, chain};
}

const CompiledPredicate* find_compiled(AtomId functor, std::int32_t arity) {
  for (const CompiledPredicate& entry : COMPILED_PREDICATES) {
    if (entry.functor == functor && entry.arity == arity) return &entry;
  }
  return nullptr;
}

CellRef initial_query() {
  clear_query_vars();
  return make_arg(make_atom(ATOM_MAIN), NO_CELL);
}

void reset_clause_vars(std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) runtime.arena.clause_var_map[i] = NO_CELL;
}

CellRef clause_var(std::int32_t i) {
  CellRef& entry = runtime.arena.clause_var_map[i];
  if (entry == NO_CELL) entry = make_var();
  return entry;
}

}  // namespace prolog
