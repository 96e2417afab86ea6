#include "solver.h"

#include "bindings.h"
#include "builtins.h"
#include "clause_store.h"
#include "console.h"
#include "program.h"
#include "unify.h"
#include "writer.h"

namespace prolog {

namespace {

// The key of a dereferenced goal; false when it cannot be called.
inline bool goal_key(const Cell& goal, AtomId* functor, std::int32_t* arity) {
  if (goal.tag == TAG_ATOM) {
    *functor = goal.w1;
    *arity = 0;
    return true;
  }
  if (goal.tag == TAG_STRUCT) {
    *functor = goal.w1;
    *arity = goal.w2;
    return true;
  }
  return false;
}

}  // namespace

void run_query(CellRef chain) {
  runtime.query.solution_count = 0;
  solve(chain);
  if (runtime.query.unwinding == Unwind::RESTART) return;
  runtime.query.unwinding = Unwind::NONE;
  if (runtime.query.solution_count == 0) write_text("false.\r\n");
}

void solve(CellRef chain) {
  if (chain == NO_CELL) {
    print_answer();
    return;
  }
  const Cell& link = query_cell(chain);
  CellRef goal = deref(link.w2);
  CellRef rest = link.w3;
  AtomId functor;
  std::int32_t arity;
  if (!goal_key(query_cell(goal), &functor, &arity)) return;
  if (BuiltinHandler handler = find_builtin(functor, arity)) {
    handler(goal, rest);
  } else {
    call_predicate(goal, rest);
  }
}

CellRef get_arg(CellRef t, std::int32_t n) {
  const Cell& term = query_cell(deref(t));
  if (term.tag != TAG_STRUCT || n < 0 || n >= term.w2) return NO_CELL;
  CellRef link = term.w3;
  while (n-- > 0) link = query_cell(link).w3;
  return query_cell(link).w2;
}

void call_predicate(CellRef goal, CellRef rest) {
  call_compiled(goal, rest);
  if (runtime.query.unwinding == Unwind::NONE) call_dynamic(goal, rest);
}

void call_compiled(CellRef goal, CellRef rest) {
  const Cell& g = query_cell(goal);
  const CompiledPredicate* predicate =
      g.tag == TAG_ATOM ? find_compiled(g.w1, 0) : find_compiled(g.w1, g.w2);
  if (!predicate) return;
  for (std::int32_t i = 0; i < predicate->builder_count; ++i) {
    push_frame();
    BuiltClause clause = predicate->builders[i](rest);
    if (unify(goal, clause.head)) solve(clause.chain);
    pop_frame();
    if (runtime.query.unwinding != Unwind::NONE) return;
  }
}

// The count is read on every turn, so facts that the rest of the proof
// asserts are found by this same call when their slot is reached.
void call_dynamic(CellRef goal, CellRef rest) {
  const Cell& g = query_cell(goal);
  AtomId functor = g.w1;
  std::int32_t arity = g.tag == TAG_ATOM ? 0 : g.w2;
  for (std::int32_t slot = runtime.run.first_live_slot; slot < runtime.run.clause_count; ++slot) {
    const DynamicClause& fact = runtime.arena.clause_table[slot];
    if (!fact.live || fact.functor != functor || fact.arity != arity) continue;
    push_frame();
    runtime.query.rename_var_count = 0;
    CellRef copy = rename_from_store(fact.term);
    if (unify(goal, copy)) solve(rest);
    pop_frame();
    if (runtime.query.unwinding != Unwind::NONE) return;
  }
}

}  // namespace prolog
