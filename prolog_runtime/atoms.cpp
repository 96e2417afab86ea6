/*
 * Maps names to AtomIds and back. Built-in names come from a fixed table made from the atom list,
 * while user names are copied into the atom pool with a NUL after each and found through their
 * pool offsets in user_atom_names. Interning searches built-ins first, then user atoms, and
 * appends only when nothing matches, so a name keeps one id.
 */
#include "atoms.h"

#include <cstring>

namespace prolog {

namespace {

// Position k holds the name of atom k + 1.
constexpr const char* BUILTIN_NAMES[BUILTIN_ATOM_COUNT] = {
#define PROLOG_ATOM_NAME(id, name) name,
    PROLOG_BUILTIN_ATOMS(PROLOG_ATOM_NAME)
#undef PROLOG_ATOM_NAME
};

const char* user_atom(std::int32_t index) {
  return runtime.arena.atom_pool + runtime.arena.user_atom_names[index];
}

}  // namespace

bool name_equals(const char* text, std::uint32_t length, const char* name) {
  for (std::uint32_t k = 0; k < length; ++k) {
    if (text[k] != name[k]) return false;
  }
  return name[length] == '\0';
}

AtomId intern_atom(const char* text, std::uint32_t length) {
  for (AtomId id = 1; id <= BUILTIN_ATOM_COUNT; ++id) {
    if (name_equals(text, length, BUILTIN_NAMES[id - 1])) return id;
  }
  for (std::int32_t j = 0; j < runtime.run.user_atom_count; ++j) {
    if (name_equals(text, length, user_atom(j))) return FIRST_USER_ATOM + j;
  }
  // A full table or pool returns ATOM_NONE with nothing written.
  if (runtime.run.user_atom_count == USER_ATOMS) return ATOM_NONE;
  // The name and its NUL must end before the pool's last byte.
  if (runtime.run.atom_pool_used + length + 1 >= ATOM_POOL_BYTES) return ATOM_NONE;
  char* copy = runtime.arena.atom_pool + runtime.run.atom_pool_used;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  runtime.arena.user_atom_names[runtime.run.user_atom_count] = runtime.run.atom_pool_used;
  // The next name starts just past this one's NUL: with 10 bytes used and length 3, the name fills
  // bytes 10..12, its NUL sits at 13, and the used count becomes 14.
  runtime.run.atom_pool_used += length + 1;
  const AtomId id = FIRST_USER_ATOM + runtime.run.user_atom_count++;
  note_lasting_change(LastingChange::APPENDED);
  return id;
}

const char* atom_name(AtomId id) {
  if (id >= 1 && id <= BUILTIN_ATOM_COUNT) return BUILTIN_NAMES[id - 1];
  // Ids past the user atoms interned so far, and 0, fall through to nullptr.
  if (id >= FIRST_USER_ATOM && id - FIRST_USER_ATOM < runtime.run.user_atom_count) {
    return user_atom(id - FIRST_USER_ATOM);
  }
  return nullptr;
}

}  // namespace prolog
