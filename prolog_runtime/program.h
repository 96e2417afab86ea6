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

#include "arena.h"

namespace prolog {

struct BuiltClause {
  CellRef head;
  CellRef chain;  // the body goals followed by the continuation
};

// One compiled clause: builds its copy in front of `continuation`.
using ClauseBuilder = BuiltClause (*)(CellRef continuation);

// The builders of one predicate, in the order they are tried.
struct CompiledPredicate {
  AtomId functor;
  std::int32_t arity;
  const ClauseBuilder* builders;
  std::int32_t builder_count;
};

// The entry for a key, or nullptr when the program has no such predicate.
const CompiledPredicate* find_compiled(AtomId functor, std::int32_t arity);

// The chain of the one goal `main`; also empties the QueryVarTable.
CellRef initial_query();

void reset_clause_vars(std::uint32_t n);
CellRef clause_var(std::int32_t i);

}  // namespace prolog
