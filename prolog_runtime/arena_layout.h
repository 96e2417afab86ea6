// The Arena map: where each region lies in the one 1 MiB block, what it
// holds and how many. The region views (Regions, runtime.h), binding them
// to the block (bind_arena) and the checks below all follow from this one
// table.
//
// Invariants:
//  1. Regions lie in the order listed, none overlapping the next, all
//     inside the block (checked at compile time).
//  2. Bytes that no region covers hold nothing.
#pragma once

#include <cstdint>
#include <iterator>

#include "capacities.h"
#include "cells.h"

namespace prolog {

// X(view, Record, offset, count): one row per region.
#define PROLOG_ARENA_MAP(X)                                             \
  X(query_heap, Cell, 0x00000, QUERY_HEAP_CELLS)                        \
  X(store_heap, Cell, 0x40000, STORE_HEAP_CELLS)                        \
  X(trail, CellRef, 0x80000, TRAIL_ENTRIES)                             \
  X(choice_stack, ChoiceFrame, 0x90000, CHOICE_FRAMES)                  \
  X(atom_pool, char, 0xA0000, ATOM_POOL_BYTES)                          \
  X(input_line, char, 0xB0000, INPUT_LINE_BYTES)                        \
  X(token_buffer, char, 0xB1000, TOKEN_BUFFER_BYTES)                    \
  X(query_var_pool, char, 0xB2000, QUERY_VAR_POOL_BYTES)                \
  X(clause_var_map, CellRef, 0xB4000, CLAUSE_VARS)                      \
  X(query_var_cells, CellRef, 0xB4400, QUERY_VARS)                      \
  /* offsets into query_var_pool */                                     \
  X(query_var_names, std::uint32_t, 0xB4500, QUERY_VARS)                \
  /* entry k: how the fact of ClauseTable slot k was stored */          \
  X(clause_shapes, StoredShape, 0xB4600, CLAUSE_SLOTS)                  \
  /* offsets into atom_pool */                                          \
  X(user_atom_names, std::uint32_t, 0xB4800, USER_ATOMS)                \
  X(clause_table, DynamicClause, 0xB5800, CLAUSE_SLOTS)                 \
  /* table k at entry k * CELL_TABLE_ENTRIES, by CellTable */           \
  X(cell_tables, std::uint32_t, 0xB8C00, CELL_TABLE_COUNT * CELL_TABLE_ENTRIES)

struct ArenaRegion {
  std::uint32_t at;
  std::uint32_t bytes;
};

constexpr ArenaRegion ARENA_REGIONS[] = {
#define PROLOG_REGION_EXTENT(view, Record, offset, count) \
  {offset, static_cast<std::uint32_t>(sizeof(Record)) * (count)},
    PROLOG_ARENA_MAP(PROLOG_REGION_EXTENT)
#undef PROLOG_REGION_EXTENT
};

constexpr bool regions_fit_in_order() {
  std::uint32_t end = 0;
  for (const ArenaRegion& region : ARENA_REGIONS) {
    if (region.at < end) return false;
    end = region.at + region.bytes;
  }
  return end <= ARENA_SIZE;
}
static_assert(regions_fit_in_order());

}  // namespace prolog
