#include "arena_map.h"

#include <sanitizer/asan_interface.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "arena.h"

namespace fuzz::arena {

namespace {

using namespace prolog;

// The query heap is the first region, so its start is the block's.
unsigned char* block() {
  return reinterpret_cast<unsigned char*>(runtime.arena.query_heap);
}

}  // namespace

// Every byte between one region's end and the next region's start, and
// after the last region, belongs to no region.
void poison_gaps() {
  const std::size_t count = std::size(ARENA_REGIONS);
  for (std::size_t k = 0; k < count; ++k) {
    std::uint32_t end = ARENA_REGIONS[k].at + ARENA_REGIONS[k].bytes;
    std::uint32_t next = k + 1 < count ? ARENA_REGIONS[k + 1].at : ARENA_SIZE;
    if (end < next) ASAN_POISON_MEMORY_REGION(block() + end, next - end);
  }
}

void clear_regions() {
  for (const ArenaRegion& region : ARENA_REGIONS) {
    std::memset(block() + region.at, 0, region.bytes);
  }
}

}  // namespace fuzz::arena
