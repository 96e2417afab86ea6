#include "query_vars.h"

#include <cstring>

#include "atoms.h"

namespace prolog {

std::int32_t query_var_count = 0;
std::uint32_t query_var_pool_used = 0;

CellRef query_var(const char* text, std::uint32_t length) {
  for (std::int32_t k = 0; k < query_var_count; ++k) {
    if (name_equals(text, length, query_var_name(k))) {
      return arena.query_var_cells[k];
    }
  }
  if (query_var_count == QUERY_VARS) return NO_CELL;
  CellRef var = make_var();
  char* copy = arena.query_var_pool + query_var_pool_used;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  arena.query_var_names[query_var_count] = query_var_pool_used;
  arena.query_var_cells[query_var_count] = var;
  query_var_pool_used += length + 1;
  ++query_var_count;
  return var;
}

}  // namespace prolog
