// Every capacity of the runtime and where its region lies in the Arena.
// All of the runtime's working data lives in one 1 MiB block obtained at
// start; each region has a fixed offset and size, so every limit below is
// an exact number and nothing grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace prolog {

// The one block of working memory.
constexpr std::uint32_t ARENA_SIZE = 0x100000;

// Term cells of the current query; emptied before each query.
constexpr std::int32_t QUERY_HEAP_CELLS = 16384;
// Term cells of asserted facts; never given back.
constexpr std::int32_t STORE_HEAP_CELLS = 16384;
// Bindings that can be undone; one per variable bound.
constexpr std::int32_t TRAIL_ENTRIES = 16384;
// Open alternatives of the search; one per clause or fact being tried.
constexpr std::int32_t CHOICE_FRAMES = 4096;
// Names met in queries: 512 ids after the built-in ones (atoms.h), their
// bytes in a 64 KiB pool of which at most 65535 are ever used.
constexpr std::int32_t USER_ATOMS = 512;
constexpr std::uint32_t ATOM_POOL_BYTES = 65536;
// One read of input: 4095 bytes and a NUL.
constexpr std::uint32_t INPUT_LINE_BYTES = 4096;
constexpr std::uint32_t MAX_LINE_LENGTH = INPUT_LINE_BYTES - 1;
constexpr std::uint32_t TOKEN_BUFFER_BYTES = 4096;
// Named variables of one query; their names come from one input line, so
// 4095 bytes of names and 64 NULs always fit the pool.
constexpr std::int32_t QUERY_VARS = 64;
constexpr std::uint32_t QUERY_VAR_POOL_BYTES = 8192;
// Variables of one compiled clause being built (the program uses 3).
constexpr std::int32_t CLAUSE_VARS = 256;
// Asserted facts, counted over the whole run, retracted ones included.
constexpr std::int32_t CLAUSE_SLOTS = 512;
// Distinct variables of one stored fact.
constexpr std::int32_t STORE_VARS = 256;
// Tables beside the heaps with one entry per cell (cell_tables.h), so that
// the walks over terms that share subterms or hold cycles meet each cell
// once: two for the QueryHeap (unification's classes of cells entered
// together and of cells shown equal; the copy into the store takes the
// first for what it measured and copied), one for the StoreHeap (what a
// renaming made of each cell).
enum class CellTable : std::uint8_t { QUERY_JOINED, QUERY_PROVED, STORE_RENAMED };
constexpr int CELL_TABLE_COUNT = 3;

constexpr std::int32_t FATAL_EXIT_CODE = 2;

// Arena map: byte offsets of the regions.
constexpr std::uint32_t QUERY_HEAP_AT = 0x00000;
constexpr std::uint32_t STORE_HEAP_AT = 0x40000;
constexpr std::uint32_t TRAIL_AT = 0x80000;
constexpr std::uint32_t CHOICE_STACK_AT = 0x90000;
constexpr std::uint32_t ATOM_POOL_AT = 0xA0000;
constexpr std::uint32_t INPUT_LINE_AT = 0xB0000;
constexpr std::uint32_t TOKEN_BUFFER_AT = 0xB1000;
constexpr std::uint32_t QUERY_VAR_POOL_AT = 0xB2000;
constexpr std::uint32_t CLAUSE_VAR_MAP_AT = 0xB4000;
constexpr std::uint32_t QUERY_VAR_CELLS_AT = 0xB4400;
constexpr std::uint32_t QUERY_VAR_NAMES_AT = 0xB4500;
constexpr std::uint32_t USER_ATOM_NAMES_AT = 0xB4800;
constexpr std::uint32_t CLAUSE_TABLE_AT = 0xB5800;
constexpr std::uint32_t ASSERT_KEYS_AT = 0xB7800;
constexpr std::uint32_t ASSERT_VALUES_AT = 0xB7C00;
constexpr std::uint32_t RENAME_KEYS_AT = 0xB8400;
constexpr std::uint32_t RENAME_VALUES_AT = 0xB8800;
constexpr std::uint32_t QUERY_JOINED_AT = 0xB8C00;
constexpr std::uint32_t QUERY_PROVED_AT = 0xC8C00;
constexpr std::uint32_t STORE_RENAMED_AT = 0xD8C00;
constexpr std::uint32_t ARENA_USED_END = 0xE8C00;

// Sizes of the records the regions hold.
constexpr std::uint32_t CELL_BYTES = 16;
constexpr std::uint32_t CHOICE_FRAME_BYTES = 16;
constexpr std::uint32_t DYNAMIC_CLAUSE_BYTES = 16;
constexpr std::uint32_t REF_BYTES = 4;
constexpr std::uint32_t CELL_TABLE_ENTRY_BYTES = 4;

// Where each cell table lies and how large it is, by CellTable.
constexpr std::uint32_t CELL_TABLE_AT[CELL_TABLE_COUNT] = {
    QUERY_JOINED_AT, QUERY_PROVED_AT, STORE_RENAMED_AT};
constexpr std::uint32_t CELL_TABLE_BYTES[CELL_TABLE_COUNT] = {
    QUERY_HEAP_CELLS * CELL_TABLE_ENTRY_BYTES,
    QUERY_HEAP_CELLS * CELL_TABLE_ENTRY_BYTES,
    STORE_HEAP_CELLS * CELL_TABLE_ENTRY_BYTES};

// The regions in Arena order, each with its size as the capacities above
// make it.
struct ArenaRegion {
  std::uint32_t at;
  std::uint32_t bytes;
};
constexpr ArenaRegion ARENA_REGIONS[] = {
    {QUERY_HEAP_AT, QUERY_HEAP_CELLS * CELL_BYTES},
    {STORE_HEAP_AT, STORE_HEAP_CELLS * CELL_BYTES},
    {TRAIL_AT, TRAIL_ENTRIES * REF_BYTES},
    {CHOICE_STACK_AT, CHOICE_FRAMES * CHOICE_FRAME_BYTES},
    {ATOM_POOL_AT, ATOM_POOL_BYTES},
    {INPUT_LINE_AT, INPUT_LINE_BYTES},
    {TOKEN_BUFFER_AT, TOKEN_BUFFER_BYTES},
    {QUERY_VAR_POOL_AT, QUERY_VAR_POOL_BYTES},
    {CLAUSE_VAR_MAP_AT, CLAUSE_VARS * REF_BYTES},
    {QUERY_VAR_CELLS_AT, QUERY_VARS * REF_BYTES},
    {QUERY_VAR_NAMES_AT, QUERY_VARS * REF_BYTES},
    {USER_ATOM_NAMES_AT, USER_ATOMS * REF_BYTES},
    {CLAUSE_TABLE_AT, CLAUSE_SLOTS * DYNAMIC_CLAUSE_BYTES},
    {ASSERT_KEYS_AT, STORE_VARS * REF_BYTES},
    {ASSERT_VALUES_AT, STORE_VARS * REF_BYTES},
    {RENAME_KEYS_AT, STORE_VARS * REF_BYTES},
    {RENAME_VALUES_AT, STORE_VARS * REF_BYTES},
    {QUERY_JOINED_AT, CELL_TABLE_BYTES[0]},
    {QUERY_PROVED_AT, CELL_TABLE_BYTES[1]},
    {STORE_RENAMED_AT, CELL_TABLE_BYTES[2]},
};

// Each region ends where the next begins (or before), the last one by the
// end of the used part, and that inside the Arena.
constexpr bool regions_are_disjoint() {
  std::uint32_t limit = ARENA_USED_END;
  for (std::size_t k = std::size(ARENA_REGIONS); k-- > 0;) {
    if (ARENA_REGIONS[k].at + ARENA_REGIONS[k].bytes > limit) return false;
    limit = ARENA_REGIONS[k].at;
  }
  return ARENA_USED_END <= ARENA_SIZE;
}
static_assert(regions_are_disjoint());

}  // namespace prolog
