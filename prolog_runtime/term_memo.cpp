#include "term_memo.h"

namespace prolog {

namespace {

static_assert((PAIR_MEMO_ENTRIES & (PAIR_MEMO_ENTRIES - 1)) == 0);
static_assert((CELL_MEMO_ENTRIES & (CELL_MEMO_ENTRIES - 1)) == 0);

// Entries tried from a key's place before it is left unremembered.
constexpr std::int32_t PROBES = 16;
// next_open of a pair whose walk has succeeded.
constexpr std::int32_t PROVED = -2;

// Walk 0 is never current: a table whose entries all hold walk 0 is empty.
template <typename Entry>
void void_table(Entry* table, std::int32_t entries) {
  for (std::int32_t k = 0; k < entries; ++k) table[k].walk = 0;
}

template <typename Entry>
void next_walk(std::uint32_t& walk, Entry* table, std::int32_t entries) {
  if (++walk != 0) return;
  void_table(table, entries);
  walk = 1;
}

// Fibonacci hashing: the top bits of key * 2^32 / phi.
std::int32_t place(std::uint32_t key, std::int32_t entries) {
  return static_cast<std::int32_t>((key * 2654435761u) >> 16) & (entries - 1);
}

std::int32_t pair_place(CellRef a, CellRef b) {
  return place(static_cast<std::uint32_t>(a) * 40503u ^
                   static_cast<std::uint32_t>(b),
               PAIR_MEMO_ENTRIES);
}

}  // namespace

void empty_memo_tables() {
  void_table(runtime.arena.pair_memo, PAIR_MEMO_ENTRIES);
  void_table(runtime.arena.cell_memo, CELL_MEMO_ENTRIES);
}

void pair_memo_begin() {
  next_walk(runtime.run.pair_memo_walk, runtime.arena.pair_memo, PAIR_MEMO_ENTRIES);
}

bool pair_memo_enter(CellRef a, CellRef b, std::int32_t levels,
                     std::int32_t* open) {
  const std::uint32_t pair_walk = runtime.run.pair_memo_walk;
  std::int32_t at = pair_place(a, b);
  for (std::int32_t probe = 0; probe < PROBES; ++probe) {
    PairMemoEntry& entry = runtime.arena.pair_memo[at];
    if (entry.walk != pair_walk) {
      entry = PairMemoEntry{pair_walk, a, b, levels, *open};
      *open = at;
      return false;
    }
    if (entry.a == a && entry.b == b) {
      if (entry.next_open != PROVED) return false;
      if (entry.levels <= levels) return true;
      // Proved with more levels to spare than are left now: walk it again
      // within these, as a walk without the memo would.
      entry.levels = levels;
      entry.next_open = *open;
      *open = at;
      return false;
    }
    at = (at + 1) & (PAIR_MEMO_ENTRIES - 1);
  }
  return false;
}

void pair_memo_prove(std::int32_t open) {
  while (open != NO_OPEN_PAIRS) {
    PairMemoEntry& entry = runtime.arena.pair_memo[open];
    open = entry.next_open;
    entry.next_open = PROVED;
  }
}

void cell_memo_begin() {
  next_walk(runtime.run.cell_memo_walk, runtime.arena.cell_memo, CELL_MEMO_ENTRIES);
}

// The entry of `original` in this walk, or else the free one where it
// goes; nullptr when neither lies within reach of its place.
CellMemoEntry* cell_entry(CellRef original) {
  const std::uint32_t cell_walk = runtime.run.cell_memo_walk;
  std::int32_t at = place(static_cast<std::uint32_t>(original), CELL_MEMO_ENTRIES);
  for (std::int32_t probe = 0; probe < PROBES; ++probe) {
    CellMemoEntry& entry = runtime.arena.cell_memo[at];
    if (entry.walk != cell_walk || entry.original == original) return &entry;
    at = (at + 1) & (CELL_MEMO_ENTRIES - 1);
  }
  return nullptr;
}

CellRef cell_memo_enter(CellRef original) {
  const std::uint32_t cell_walk = runtime.run.cell_memo_walk;
  CellMemoEntry* entry = cell_entry(original);
  if (entry == nullptr) return NO_CELL;
  if (entry->walk == cell_walk) return entry->copy;
  *entry = CellMemoEntry{cell_walk, original, COPY_UNDER_WAY};
  return NO_CELL;
}

void cell_memo_finish(CellRef original, CellRef copy) {
  CellMemoEntry* entry = cell_entry(original);
  if (entry != nullptr && entry->walk == runtime.run.cell_memo_walk) {
    entry->copy = copy;
  }
}

}  // namespace prolog
