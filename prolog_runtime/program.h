// The compiled-in program: three parent/2 facts, two ancestor/2 rules and
// main/0, each built afresh in the QueryHeap every time it is tried.
//
// Invariants:
//  1. Every build makes new cells and new variables, so two tries of one
//     clause never share a variable.
//  2. A clause's body is linked in front of the continuation it is given,
//     so the rest of any proof stays one GoalChain.
#pragma once

#include <cstdint>
#include <span>

#include "arena.h"
#include "atoms.h"

namespace prolog {

struct BuiltClause {
  CellRef head;
  CellRef chain;  // the body goals followed by the continuation
};

// An argument of a compiled goal: a clause variable or an atom.
struct ClauseArg {
  bool is_var;
  std::int32_t value;  // variable number or AtomId
};

// A goal (or head) of a compiled clause; arity 0 is an atom.
struct ClauseGoal {
  AtomId functor = ATOM_NONE;
  std::int32_t arity = 0;
  ClauseArg args[2] = {};
};

// One compiled clause, made by compiled_clause() so that its counts follow
// from its goals.
struct CompiledClause {
  ClauseGoal head;
  ClauseGoal body[2];
  std::int32_t body_count;
  std::uint32_t var_count;  // distinct variables, numbered from 0
};

// The clauses of one predicate, in the order they are tried.
struct CompiledPredicate {
  AtomId functor;
  std::int32_t arity;
  std::span<const CompiledClause> clauses;
};

// The entry for a key, or nullptr when the program has no such predicate.
const CompiledPredicate* find_compiled(AtomId functor, std::int32_t arity);

// The clause builder: a fresh copy of `clause` in the QueryHeap, its body
// in front of `continuation` (a fact returns the continuation itself).
BuiltClause build_clause(const CompiledClause& clause, CellRef continuation);

// The chain of the one goal `main`; also empties the QueryVarTable.
CellRef initial_query();

void reset_clause_vars(std::uint32_t n);
CellRef clause_var(std::int32_t i);

}  // namespace prolog
