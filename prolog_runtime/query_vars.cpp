/*
 * Finds a name in the QueryVarTable by a linear scan. A new name gets a fresh variable, and its
 * bytes are copied, NUL-terminated, into the pool at var_pool_used.
 */
#include "query_vars.h"

#include <cstring>

#include "atoms.h"

namespace prolog {

void clear_query_vars() {
  runtime.query.var_count = 0;
  runtime.query.var_pool_used = 0;
}

CellRef query_var(const char* text, std::uint32_t length) {
  for (std::int32_t k = 0; k < runtime.query.var_count; ++k) {
    if (name_equals(text, length, query_var_name(k))) {
      return runtime.arena.query_var_cells[k];
    }
  }
  // A full table gives NO_CELL, which the reader reports as FEWER_VARIABLES at the name.
  if (runtime.query.var_count == QUERY_VARS) return NO_CELL;
  CellRef var = make_var();
  char* copy = runtime.arena.query_var_pool + runtime.query.var_pool_used;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  runtime.arena.query_var_names[runtime.query.var_count] = runtime.query.var_pool_used;
  runtime.arena.query_var_cells[runtime.query.var_count] = var;
  // length + 1 keeps the NUL, so query_var_name reads each name back as a C string.
  runtime.query.var_pool_used += length + 1;
  ++runtime.query.var_count;
  return var;
}

}  // namespace prolog
