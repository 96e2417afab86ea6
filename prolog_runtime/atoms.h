// The atom table: names of atoms, functors and string texts as AtomIds.
//
// Invariants:
//  1. Ids 1..35 are the built-in names, fixed at build time; ids 36..547
//     are user atoms, numbered in the order they were interned.
//  2. Every name has exactly one id: built-in names are searched first and a
//     user atom is added only when no entry matches.
//  3. A user atom is never removed, moved or renumbered; its name lies in
//     the pool with a NUL after it, and at most 65535 pool bytes are used.
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// The built-in atoms, by id.
enum BuiltinAtom : AtomId {
  ATOM_NONE = 0,
  ATOM_EMPTY_LIST_NAME = 1,  // '[]'
  ATOM_DOT = 2,
  ATOM_TRUE = 3,
  ATOM_FAIL = 4,
  ATOM_CUT = 5,
  ATOM_UNIFY = 6,
  ATOM_NOT_UNIFY = 7,
  ATOM_EQUAL = 8,
  ATOM_LESS = 9,
  ATOM_LESS_EQUAL = 10,
  ATOM_GREATER = 11,
  ATOM_GREATER_EQUAL = 12,
  ATOM_WRITE = 13,
  ATOM_WRITELN = 14,
  ATOM_NL = 15,
  ATOM_VAR = 16,
  ATOM_NONVAR = 17,
  ATOM_ATOM = 18,
  ATOM_INTEGER = 19,
  ATOM_STRING = 20,
  ATOM_ASSERT = 21,
  ATOM_ASSERTA = 22,
  ATOM_ASSERTZ = 23,
  ATOM_RETRACT = 24,
  ATOM_REPL = 25,
  ATOM_HALT = 26,
  ATOM_QUIT = 27,
  ATOM_PARENT = 28,
  ATOM_JOHN = 29,
  ATOM_MARY = 30,
  ATOM_SUSAN = 31,
  ATOM_ANNA = 32,
  ATOM_ANCESTOR = 33,
  ATOM_MAIN = 34,
  ATOM_BANNER = 35,
};

constexpr AtomId FIRST_USER_ATOM = BUILTIN_ATOM_COUNT + 1;

// 1 when the first `length` bytes of `text` are the whole of `name`.
int name_equals(const char* text, std::uint32_t length, const char* name);

// The id of the name, adding a user atom when it is new; 0 when a new name
// cannot be stored (table or pool full).
AtomId intern_atom(const char* text, std::uint32_t length);

// The NUL-terminated name of the atom, or nullptr for an id with no name.
const char* atom_name(AtomId id);

}  // namespace prolog
