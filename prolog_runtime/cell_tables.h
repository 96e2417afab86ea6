// Tables with one entry per heap cell, which the walks over terms fill as
// they go so that a subterm reached along many paths (A = f(B, B),
// B = f(C, C), ...: few cells, 2^n paths) or round a cycle is handled once
// per distinct cell instead of once per path. Unification keeps its classes
// of cells there, the copy into the StoreHeap what it measured and copied,
// the renaming what it renamed.
//
// Invariants:
//  1. An entry belongs to the walk that wrote it: begin_walk voids every
//     entry of the walks before, without touching the table, so a walk
//     costs nothing for the cells it does not meet.
//  2. A table serves one walk at a time; walks of different tables may nest.
//  3. A fresh run starts from empty tables (void_cell_tables), so no entry
//     of an earlier run can count.
#pragma once

#include <cstdint>

#include "runtime.h"

namespace prolog {

// No entry for the cell in the current walk.
constexpr std::int32_t NO_ENTRY = -1;
// An entry holds the walk's number above a value of VALUE_BITS bits: room
// for every CellRef of either heap and a few markers above them.
constexpr std::uint32_t VALUE_BITS = 15;
constexpr std::int32_t MAX_ENTRY_VALUE = (1 << VALUE_BITS) - 1;
static_assert(QUERY_HEAP_CELLS < MAX_ENTRY_VALUE - 2 &&
              STORE_HEAP_CELLS < MAX_ENTRY_VALUE - 2);

// Voids every entry of every table, for a run that starts afresh.
void void_cell_tables();

// Starts a walk of `table`: from now on no earlier entry counts.
void begin_walk(CellTable table);

inline std::uint32_t* table_entries(CellTable table) {
  return runtime.arena.cell_tables + static_cast<int>(table) * CELL_TABLE_ENTRIES;
}
inline std::uint32_t current_walk(CellTable table) {
  return runtime.run.cell_table_walks[static_cast<int>(table)];
}

// The value the current walk of `table` gave `cell`, or NO_ENTRY.
inline std::int32_t entry_of(CellTable table, CellRef cell) {
  std::uint32_t entry = table_entries(table)[cell];
  if (entry >> VALUE_BITS != current_walk(table)) return NO_ENTRY;
  return static_cast<std::int32_t>(entry & MAX_ENTRY_VALUE);
}

// REQUIRES: 0 <= value <= MAX_ENTRY_VALUE.
inline void set_entry(CellTable table, CellRef cell, std::int32_t value) {
  PROLOG_REQUIRE(value >= 0 && value <= MAX_ENTRY_VALUE);
  table_entries(table)[cell] =
      current_walk(table) << VALUE_BITS | static_cast<std::uint32_t>(value);
}

}  // namespace prolog
