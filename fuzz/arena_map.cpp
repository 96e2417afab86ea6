#include "arena_map.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "arena.h"

namespace fuzz_arena {

namespace {

using namespace prolog;

struct Region {
  std::uint32_t at;
  std::uint32_t bytes;
};

// In Arena order, sized as capacities.h sizes them.
constexpr Region REGIONS[] = {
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
    {ARENA_SIZE, 0},  // the end, so that the tail after the last is a gap
};

// The query heap is the first region, so its start is the block's.
unsigned char* block() {
  return reinterpret_cast<unsigned char*>(arena.query_heap);
}

}  // namespace

void poison_gaps() {
  for (std::size_t k = 0; k + 1 < std::size(REGIONS); ++k) {
    std::uint32_t end = REGIONS[k].at + REGIONS[k].bytes;
    if (end < REGIONS[k + 1].at) {
      ASAN_POISON_MEMORY_REGION(block() + end, REGIONS[k + 1].at - end);
    }
  }
}

void clear_regions() {
  for (const Region& region : REGIONS) {
    std::memset(block() + region.at, 0, region.bytes);
  }
}

}  // namespace fuzz_arena
