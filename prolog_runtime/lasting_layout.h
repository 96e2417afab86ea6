// The layout of the lasting image (lasting_state.h), worked out when the
// program is built from the Arena map: which regions last, each with the
// counter of its records in use and how it changes, where each lies in the
// image and in the Arena. Shared by the follower of the run's changes
// (lasting_follow.cpp) and the check of an image taken in
// (lasting_check.cpp).
//
// Invariants:
//  1. Every region of the Arena map is classified once, as lasting or as
//     a query's; one it does not name fails the build.
//  2. The image is the counters, then each lasting region whole, in the
//     order LASTING_REGIONS lists them.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "lasting_state.h"
#include "runtime.h"

namespace prolog {

// Every region of the Arena map by name, with its extent and its place.
struct ArenaRow {
  const char* view;
  std::uint32_t record_bytes;
  std::uint32_t records;
  unsigned char* (*base)();
};

constexpr ArenaRow ARENA_ROWS[] = {
#define PROLOG_ARENA_ROW(view, Record, offset, count)                    \
  {#view, sizeof(Record), static_cast<std::uint32_t>(count),             \
   [] { return reinterpret_cast<unsigned char*>(runtime.arena.view); }},
    PROLOG_ARENA_MAP(PROLOG_ARENA_ROW)
#undef PROLOG_ARENA_ROW
};

// The counters in the image's order (LastingCounters).
enum Counter : std::uint8_t { STORE_CELLS, CLAUSE_SLOTS_FILLED, USER_ATOMS_IN_USE, POOL_BYTES };
using Counters = std::uint32_t[LASTING_COUNTERS];
static_assert(sizeof(LastingCounters) == sizeof(Counters));

// How a lasting region changes as the run goes on (LastingChange): only by
// records added after those in use (APPENDED), or also by records
// rewritten in place (REWRITTEN).
struct LastingRegion {
  const char* view;
  Counter counted_by;
  LastingChange change;
};

// Stored cells are never changed once made (term_copy.h); a retract
// clears the `live` of a slot already filled. A slot's shape is written
// once, with the slot.
constexpr LastingRegion LASTING_REGIONS[] = {
    {"store_heap", STORE_CELLS, LastingChange::APPENDED},
    {"clause_table", CLAUSE_SLOTS_FILLED, LastingChange::REWRITTEN},
    {"clause_shapes", CLAUSE_SLOTS_FILLED, LastingChange::APPENDED},
    {"user_atom_names", USER_ATOMS_IN_USE, LastingChange::APPENDED},
    {"atom_pool", POOL_BYTES, LastingChange::APPENDED},
};
constexpr int LASTING_COUNT = static_cast<int>(std::size(LASTING_REGIONS));

// The regions that belong to one query, or to one walk over terms (the
// cell tables), which no image holds.
constexpr const char* QUERY_REGIONS[] = {
    "query_heap",      "trail",          "choice_stack",   "input_line",
    "token_buffer",    "query_var_pool", "clause_var_map", "query_var_cells",
    "query_var_names", "cell_tables",
};

constexpr bool same_name(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

constexpr int arena_row_of(const char* view) {
  for (int k = 0; k < static_cast<int>(std::size(ARENA_ROWS)); ++k) {
    if (same_name(ARENA_ROWS[k].view, view)) return k;
  }
  return -1;
}

constexpr bool every_region_classified_once() {
  for (const ArenaRow& row : ARENA_ROWS) {
    int named = 0;
    for (const LastingRegion& region : LASTING_REGIONS) named += same_name(region.view, row.view);
    for (const char* view : QUERY_REGIONS) named += same_name(view, row.view);
    if (named != 1) return false;
  }
  for (const LastingRegion& region : LASTING_REGIONS) {
    if (arena_row_of(region.view) < 0) return false;
  }
  for (const char* view : QUERY_REGIONS) {
    if (arena_row_of(view) < 0) return false;
  }
  return true;
}
static_assert(every_region_classified_once(),
              "each Arena region must be named once, as lasting or as a query's");

// Where each lasting region lies in the Arena and in the image, worked
// out once when the program is built.
struct LastingPlace {
  std::uint32_t image_at;      // where it starts in the image
  std::uint32_t record_bytes;
  std::uint32_t bytes;         // the whole region
  std::uint32_t rewritten_at;  // where it starts in the follower's copy
  unsigned char* (*base)();
  Counter counted_by;
  LastingChange change;
};
using LastingPlaces = std::array<LastingPlace, LASTING_COUNT>;

constexpr LastingPlaces lasting_places() {
  LastingPlaces places{};
  std::uint32_t at = sizeof(Counters);
  std::uint32_t rewritten = 0;
  for (int k = 0; k < LASTING_COUNT; ++k) {
    const LastingRegion& region = LASTING_REGIONS[k];
    const ArenaRow& row = ARENA_ROWS[arena_row_of(region.view)];
    const std::uint32_t bytes = row.record_bytes * row.records;
    places[k] = {at, row.record_bytes, bytes, rewritten, row.base, region.counted_by, region.change};
    at += bytes;
    if (region.change == LastingChange::REWRITTEN) rewritten += bytes;
  }
  return places;
}
constexpr LastingPlaces PLACES = lasting_places();
constexpr std::uint32_t IMAGE_BYTES = PLACES.back().image_at + PLACES.back().bytes;
constexpr std::uint32_t REWRITTEN_BYTES =
    PLACES.back().rewritten_at +
    (PLACES.back().change == LastingChange::REWRITTEN ? PLACES.back().bytes : 0);

// The follower's copy of the regions rewritten in place is their size.
static_assert(REWRITTEN_BYTES == sizeof(LastingFollowing::rewritten_copy));

// The run's counters of what lasts, in the image's order.
void read_counters(Counters out);

}  // namespace prolog
