#include "solver.h"

#include "bindings.h"
#include "builtins.h"
#include "clause_store.h"
#include "console.h"
#include "notes.h"
#include "program.h"
#include "unify.h"
#include "writer.h"

namespace prolog {

void run_query(CellRef chain) {
  runtime.query.solution_count = 0;
  solve(chain);
  Unwind why = runtime.query.unwinding;
  if (why == Unwind::RESTART) return;
  runtime.query.unwinding = Unwind::NONE;
  // A Ctrl-C may also have stopped a step (a write) after the last goal.
  if (why == Unwind::INTERRUPT || interrupt_requested) {
    write_line_alone(INTERRUPTED_LINE);
  } else if (runtime.query.solution_count == 0) {
    write_text("false.\r\n");
  }
}

void solve(CellRef chain) {
  if (interrupt_requested) {
    runtime.query.unwinding = Unwind::INTERRUPT;
    return;
  }
  if (runtime.host.poll && ++runtime.query.steps_since_poll == POLL_STEPS) {
    runtime.query.steps_since_poll = 0;
    runtime.host.poll();
  }
  if (chain == NO_CELL) {
    print_answer();
    return;
  }
  const Cell& link = query_cell(chain);
  CellRef goal = deref(argument_of(link));
  CellRef rest = next_link_of(link);
  const Cell& callable = query_cell(goal);
  if (!is_callable(callable)) return;
  TermKey key = key_of(callable);
  if (BuiltinHandler handler = find_builtin(key.functor, key.arity)) {
    handler(goal, rest);
  } else {
    call_predicate(goal, rest);
  }
}

CellRef get_arg(CellRef t, std::int32_t n) {
  const Cell& term = query_cell(deref(t));
  if (term.tag != TAG_STRUCT || n < 0 || n >= arity_of(term)) return NO_CELL;
  CellRef link = first_link_of(term);
  while (n-- > 0) link = next_link_of(query_cell(link));
  return argument_of(query_cell(link));
}

// A goal that neither a compiled predicate nor a fact knows has no proof
// under it, so it is noted when its call ends, in the order it was called.
void call_predicate(CellRef goal, CellRef rest) {
  bool known = call_compiled(goal, rest);
  if (runtime.query.unwinding == Unwind::NONE) known = call_dynamic(goal, rest) || known;
  if (!known) note_unknown_goal(goal);
}

bool call_compiled(CellRef goal, CellRef rest) {
  TermKey key = key_of(query_cell(goal));
  const CompiledPredicate* predicate = find_compiled(key.functor, key.arity);
  if (!predicate) return false;
  for (const CompiledClause& compiled : predicate->clauses) {
    push_frame();
    BuiltClause clause = build_clause(compiled, rest);
    if (unify(goal, clause.head)) solve(clause.chain);
    pop_frame();
    if (runtime.query.unwinding != Unwind::NONE) break;
  }
  return true;
}

// The count is read on every turn, so facts that the rest of the proof
// asserts are found by this same call when their slot is reached.
bool call_dynamic(CellRef goal, CellRef rest) {
  TermKey key = key_of(query_cell(goal));
  bool known = false;
  for (std::int32_t slot = runtime.run.first_live_slot; slot < runtime.run.clause_count; ++slot) {
    const DynamicClause& fact = runtime.arena.clause_table[slot];
    if (!fact.live || fact.functor != key.functor || fact.arity != key.arity) {
      continue;
    }
    known = true;
    push_frame();
    CellRef copy = rename_fact(slot);
    if (unify(goal, copy)) solve(rest);
    pop_frame();
    if (runtime.query.unwinding != Unwind::NONE) break;
  }
  return known;
}

}  // namespace prolog
