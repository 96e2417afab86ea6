#include "atoms.h"

#include <cstring>

namespace prolog {

std::int32_t user_atom_count = 0;
std::uint32_t atom_pool_used = 0;

namespace {

// Position k holds the name of atom k + 1.
constexpr const char* BUILTIN_NAMES[BUILTIN_ATOM_COUNT] = {
    "[]",     ".",       "true",    "fail",       "!",
    "=",      "\\=",     "==",      "<",          "=<",
    ">",      ">=",      "write",   "writeln",    "nl",
    "var",    "nonvar",  "atom",    "integer",    "string",
    "assert", "asserta", "assertz", "retract",    "repl",
    "halt",   "quit",    "parent",  "john",       "mary",
    "susan",  "anna",    "ancestor", "main",      "Interactive PROLOG runtime",
};

const char* user_atom(std::int32_t index) {
  return arena.atom_pool + arena.user_atom_names[index];
}

}  // namespace

int name_equals(const char* text, std::uint32_t length, const char* name) {
  for (std::uint32_t k = 0; k < length; ++k) {
    if (text[k] != name[k]) return 0;
  }
  return name[length] == '\0' ? 1 : 0;
}

AtomId intern_atom(const char* text, std::uint32_t length) {
  for (AtomId id = 1; id <= BUILTIN_ATOM_COUNT; ++id) {
    if (name_equals(text, length, BUILTIN_NAMES[id - 1])) return id;
  }
  for (std::int32_t j = 0; j < user_atom_count; ++j) {
    if (name_equals(text, length, user_atom(j))) return FIRST_USER_ATOM + j;
  }
  if (user_atom_count == USER_ATOMS) return ATOM_NONE;
  // The name and its NUL must end before the pool's last byte.
  if (atom_pool_used + length + 1 >= ATOM_POOL_BYTES) return ATOM_NONE;
  char* copy = arena.atom_pool + atom_pool_used;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  arena.user_atom_names[user_atom_count] = atom_pool_used;
  atom_pool_used += length + 1;
  return FIRST_USER_ATOM + user_atom_count++;
}

const char* atom_name(AtomId id) {
  if (id >= 1 && id <= BUILTIN_ATOM_COUNT) return BUILTIN_NAMES[id - 1];
  if (id >= FIRST_USER_ATOM && id - FIRST_USER_ATOM < user_atom_count) {
    return user_atom(id - FIRST_USER_ATOM);
  }
  return nullptr;
}

}  // namespace prolog
