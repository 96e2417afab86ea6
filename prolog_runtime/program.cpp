#include "program.h"

#include "atoms.h"
#include "query_vars.h"

namespace prolog {

namespace {

// An argument of a compiled goal: a clause variable or an atom.
struct ArgSpec {
  bool is_var;
  std::int32_t value;  // variable number or AtomId
};
constexpr ArgSpec V(std::int32_t number) { return {true, number}; }
constexpr ArgSpec A(AtomId id) { return {false, id}; }

struct GoalSpec {
  AtomId functor;
  std::int32_t arity;  // 0: the goal is an atom
  ArgSpec args[2];
};

struct ClauseSpec {
  std::uint32_t var_count;
  GoalSpec head;
  std::int32_t body_count;
  GoalSpec body[2];
};

// The program text, variables numbered by first appearance:
//   parent(john, mary).  parent(mary, susan).  parent(susan, anna).
//   ancestor(X, Y) :- parent(X, Y).
//   ancestor(X, Y) :- parent(X, Z), ancestor(Z, Y).
//   main :- writeln('Interactive PROLOG runtime'), repl.
constexpr ClauseSpec PROGRAM[] = {
    {0, {ATOM_PARENT, 2, {A(ATOM_JOHN), A(ATOM_MARY)}}, 0, {}},
    {0, {ATOM_PARENT, 2, {A(ATOM_MARY), A(ATOM_SUSAN)}}, 0, {}},
    {0, {ATOM_PARENT, 2, {A(ATOM_SUSAN), A(ATOM_ANNA)}}, 0, {}},
    {2, {ATOM_ANCESTOR, 2, {V(0), V(1)}}, 1,
     {{ATOM_PARENT, 2, {V(0), V(1)}}}},
    {3, {ATOM_ANCESTOR, 2, {V(0), V(1)}}, 2,
     {{ATOM_PARENT, 2, {V(0), V(2)}}, {ATOM_ANCESTOR, 2, {V(2), V(1)}}}},
    {0, {ATOM_MAIN, 0, {}}, 2,
     {{ATOM_WRITELN, 1, {A(ATOM_BANNER)}}, {ATOM_REPL, 0, {}}}},
};

CellRef build_arg(const ArgSpec& arg) {
  return arg.is_var ? clause_var(arg.value) : make_atom(arg.value);
}

// Arguments are built from the last to the first, the compound cell last.
CellRef build_goal(const GoalSpec& goal) {
  if (goal.arity == 0) return make_atom(goal.functor);
  CellRef chain = NO_CELL;
  for (std::int32_t i = goal.arity - 1; i >= 0; --i) {
    CellRef argument = build_arg(goal.args[i]);
    chain = make_arg(argument, chain);
  }
  return make_struct(goal.functor, goal.arity, chain);
}

BuiltClause build_clause(const ClauseSpec& clause, CellRef continuation) {
  reset_clause_vars(clause.var_count);
  CellRef head = build_goal(clause.head);
  CellRef chain = continuation;
  for (std::int32_t i = clause.body_count - 1; i >= 0; --i) {
    CellRef goal = build_goal(clause.body[i]);
    chain = make_arg(goal, chain);
  }
  return {head, chain};
}

template <int N>
BuiltClause build(CellRef continuation) {
  return build_clause(PROGRAM[N], continuation);
}

constexpr ClauseBuilder ANCESTOR_CLAUSES[] = {build<3>, build<4>};
constexpr ClauseBuilder MAIN_CLAUSES[] = {build<5>};
constexpr ClauseBuilder PARENT_CLAUSES[] = {build<0>, build<1>, build<2>};

constexpr CompiledPredicate COMPILED_PREDICATES[] = {
    {ATOM_ANCESTOR, 2, ANCESTOR_CLAUSES, 2},
    {ATOM_MAIN, 0, MAIN_CLAUSES, 1},
    {ATOM_PARENT, 2, PARENT_CLAUSES, 3},
};

}  // namespace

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
