#include "cell_tables.h"

#include <cstring>

namespace prolog {

namespace {

// Walk numbers fill the bits above the value; 0 is never a current walk,
// so a table of zeros is empty.
constexpr std::uint32_t LAST_WALK = (1u << (32 - VALUE_BITS)) - 1;

void void_table(CellTable table) {
  std::memset(table_entries(table), 0, CELL_TABLE_ENTRIES * sizeof(std::uint32_t));
}

}  // namespace

void void_cell_tables() {
  for (int k = 0; k < CELL_TABLE_COUNT; ++k) {
    void_table(static_cast<CellTable>(k));
    runtime.run.cell_table_walks[k] = 0;
  }
}

// After 2^17 walks the numbers start again from an emptied table: once
// per 131071 walks, 64 KiB are cleared.
void begin_walk(CellTable table) {
  std::uint32_t& walk = runtime.run.cell_table_walks[static_cast<int>(table)];
  if (walk == LAST_WALK) {
    void_table(table);
    walk = 0;
  }
  ++walk;
}

}  // namespace prolog
