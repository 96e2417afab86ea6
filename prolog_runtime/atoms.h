// The atom table: names of atoms, functors and string texts as AtomIds.
//
// Invariants:
//  1. Ids 1..BUILTIN_ATOM_COUNT are the built-in names, fixed at build
//     time; the USER_ATOMS ids after them are user atoms, numbered in the
//     order they were interned.
//  2. Every name has exactly one id: built-in names are searched first and a
//     user atom is added only when no entry matches.
//  3. A user atom is never removed, moved or renumbered; its name lies in
//     the pool with a NUL after it, and at most 65535 pool bytes are used.
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// X(id, name): the built-in atoms, numbered from 1 in this order. The
// enum, the name table and the count are all made from this one list.
#define PROLOG_BUILTIN_ATOMS(X)           \
  X(EMPTY_LIST_NAME, "[]")                \
  X(DOT, ".")                             \
  X(TRUE, "true")                         \
  X(FAIL, "fail")                         \
  X(CUT, "!")                             \
  X(UNIFY, "=")                           \
  X(NOT_UNIFY, "\\=")                     \
  X(EQUAL, "==")                          \
  X(LESS, "<")                            \
  X(LESS_EQUAL, "=<")                     \
  X(GREATER, ">")                         \
  X(GREATER_EQUAL, ">=")                  \
  X(WRITE, "write")                       \
  X(WRITELN, "writeln")                   \
  X(NL, "nl")                             \
  X(VAR, "var")                           \
  X(NONVAR, "nonvar")                     \
  X(ATOM, "atom")                         \
  X(INTEGER, "integer")                   \
  X(STRING, "string")                     \
  X(ASSERT, "assert")                     \
  X(ASSERTA, "asserta")                   \
  X(ASSERTZ, "assertz")                   \
  X(RETRACT, "retract")                   \
  X(REPL, "repl")                         \
  X(HALT, "halt")                         \
  X(QUIT, "quit")                         \
  X(PARENT, "parent")                     \
  X(JOHN, "john")                         \
  X(MARY, "mary")                         \
  X(SUSAN, "susan")                       \
  X(ANNA, "anna")                         \
  X(ANCESTOR, "ancestor")                 \
  X(MAIN, "main")                         \
  X(BANNER, "Interactive PROLOG runtime")

enum BuiltinAtom : AtomId {
  ATOM_NONE = 0,
#define PROLOG_ATOM_ID(id, name) ATOM_##id,
  PROLOG_BUILTIN_ATOMS(PROLOG_ATOM_ID)
#undef PROLOG_ATOM_ID
  ATOM_END_OF_BUILTINS
};

constexpr std::int32_t BUILTIN_ATOM_COUNT = ATOM_END_OF_BUILTINS - 1;
constexpr AtomId FIRST_USER_ATOM = BUILTIN_ATOM_COUNT + 1;

// 1 when the first `length` bytes of `text` are the whole of `name`.
bool name_equals(const char* text, std::uint32_t length, const char* name);

// The id of the name, adding a user atom when it is new; 0 when a new name
// cannot be stored (table or pool full).
AtomId intern_atom(const char* text, std::uint32_t length);

// The NUL-terminated name of the atom, or nullptr for an id with no name.
const char* atom_name(AtomId id);

}  // namespace prolog
