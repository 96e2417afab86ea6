// The 25 built-in predicates, found by key (functor AtomId, arity).
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// Carries out a built-in goal; proving `rest` is the handler's own choice.
using BuiltinHandler = void (*)(CellRef goal, CellRef rest);

// The handler for a key, or nullptr when the key is no built-in predicate.
BuiltinHandler find_builtin(AtomId functor, std::int32_t arity);

}  // namespace prolog
