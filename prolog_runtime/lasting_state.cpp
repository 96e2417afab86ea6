#include "lasting_state.h"

#include <array>
#include <cstring>
#include <iterator>

#include "arena.h"
#include "atoms.h"
#include "runtime.h"

namespace prolog {

namespace {

// --- The image's layout ----------------------------------------------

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
constexpr int COUNTER_COUNT = 4;
using Counters = std::uint32_t[COUNTER_COUNT];
static_assert(sizeof(LastingCounters) == sizeof(Counters));

// How a lasting region changes as the run goes on: only by records added
// after those in use, or also by records rewritten in place.
enum class Change : std::uint8_t { APPENDED, REWRITTEN };

struct LastingRegion {
  const char* view;
  Counter counted_by;
  Change change;
};

// Stored cells are never changed once made (term_copy.h); a retract
// clears the `live` of a slot already filled. A slot's shape is written
// once, with the slot.
constexpr LastingRegion LASTING_REGIONS[] = {
    {"store_heap", STORE_CELLS, Change::APPENDED},
    {"clause_table", CLAUSE_SLOTS_FILLED, Change::REWRITTEN},
    {"clause_shapes", CLAUSE_SLOTS_FILLED, Change::APPENDED},
    {"user_atom_names", USER_ATOMS_IN_USE, Change::APPENDED},
    {"atom_pool", POOL_BYTES, Change::APPENDED},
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
  Change change;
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
    if (region.change == Change::REWRITTEN) rewritten += bytes;
  }
  return places;
}
constexpr LastingPlaces PLACES = lasting_places();
constexpr std::uint32_t IMAGE_BYTES = PLACES.back().image_at + PLACES.back().bytes;
constexpr std::uint32_t REWRITTEN_BYTES =
    PLACES.back().rewritten_at +
    (PLACES.back().change == Change::REWRITTEN ? PLACES.back().bytes : 0);

// FNV-1a over the layout: the format, then each region's name and extent.
constexpr std::uint32_t FORMAT_VERSION = 1;
constexpr std::uint32_t mix(std::uint32_t hash, std::uint32_t byte) {
  return (hash ^ (byte & 0xFF)) * 16777619u;
}
constexpr std::uint32_t mix_word(std::uint32_t hash, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) hash = mix(hash, word >> shift);
  return hash;
}
constexpr std::uint32_t layout_signature() {
  std::uint32_t hash = mix_word(2166136261u, FORMAT_VERSION);
  for (int k = 0; k < LASTING_COUNT; ++k) {
    for (const char* c = LASTING_REGIONS[k].view; *c != '\0'; ++c) hash = mix(hash, *c);
    hash = mix_word(hash, PLACES[k].record_bytes);
    hash = mix_word(hash, PLACES[k].bytes);
    hash = mix_word(hash, PLACES[k].counted_by);
  }
  return hash;
}
constexpr std::uint32_t SIGNATURE = layout_signature();

// --- Following the run's changes --------------------------------------

struct Following {
  const LastingFollower* follower;
  Counters published;  // the counters of the follower's copy
  Counters staged;     // the counters taken in for adopt_lasting_image
  bool changed;        // a change was noted since the follower was told
  bool rewritten;      // and one of them rewrote records
  Counters noted;      // the counters as the last change left them
};

Following following;
// The follower's copy of the rewritten regions, to find what changed.
unsigned char rewritten_copy[REWRITTEN_BYTES];

void read_counters(Counters out) {
  out[STORE_CELLS] = static_cast<std::uint32_t>(runtime.run.store_top);
  out[CLAUSE_SLOTS_FILLED] = static_cast<std::uint32_t>(runtime.run.clause_count);
  out[USER_ATOMS_IN_USE] = static_cast<std::uint32_t>(runtime.run.user_atom_count);
  out[POOL_BYTES] = runtime.run.atom_pool_used;
}

// Records are compared a word at a time where their size allows.
bool same_bytes(const unsigned char* a, const unsigned char* b, std::uint32_t bytes) {
  if (bytes % sizeof(std::uint32_t) != 0) return std::memcmp(a, b, bytes) == 0;
  for (std::uint32_t at = 0; at < bytes; at += sizeof(std::uint32_t)) {
    std::uint32_t word_a;
    std::uint32_t word_b;
    std::memcpy(&word_a, a + at, sizeof word_a);
    std::memcpy(&word_b, b + at, sizeof word_b);
    if (word_a != word_b) return false;
  }
  return true;
}

// Hands the follower the records added since it was last told, and, after
// a change that rewrote records, those of a rewritten region that differ
// from its copy.
void publish_region(const LastingPlace& place, const Counters now, LastingChange change) {
  const std::uint32_t record = place.record_bytes;
  const std::uint32_t used = now[place.counted_by] * record;
  const std::uint32_t known = following.published[place.counted_by] * record;
  const unsigned char* base = place.base();
  const bool rewritten = place.change == Change::REWRITTEN;
  unsigned char* copy = rewritten_copy + place.rewritten_at;
  if (used > known) {
    following.follower->patch(place.image_at + known, base + known, used - known);
    if (rewritten) std::memcpy(copy + known, base + known, used - known);
  }
  if (!rewritten || change != LastingChange::REWRITTEN) return;
  const std::uint32_t old_end = used < known ? used : known;
  for (std::uint32_t at = 0; at < old_end; at += record) {
    if (same_bytes(base + at, copy + at, record)) continue;
    std::uint32_t end = at + record;
    while (end < old_end && !same_bytes(base + end, copy + end, record)) end += record;
    following.follower->patch(place.image_at + at, base + at, end - at);
    std::memcpy(copy + at, base + at, end - at);
    at = end;
  }
}

// Only a whole change is handed over, even should the host ask in the
// middle of the next one (after a query stopped half way): the counters
// are those the last change left, and no region changes below them.
void note_change(LastingChange change) {
  read_counters(following.noted);
  following.changed = true;
  if (change == LastingChange::REWRITTEN) following.rewritten = true;
}

// The follower's copy is taken to be the run's lasting state as it stands
// (or, with `empty`, all zero).
void mark_published(bool empty) {
  following.changed = following.rewritten = false;
  if (empty) {
    std::memset(following.published, 0, sizeof(Counters));
    std::memset(rewritten_copy, 0, sizeof(rewritten_copy));
    return;
  }
  read_counters(following.published);
  for (const LastingPlace& place : PLACES) {
    if (place.change == Change::REWRITTEN) {
      std::memcpy(rewritten_copy + place.rewritten_at, place.base(), place.bytes);
    }
  }
}

// --- Checking an image --------------------------------------------------

// Scratch of one check, per stored cell: the argument links from it to the
// end of its chain (ARG cells), 1 + the slot whose fact holds it, and how
// many cells point to it (up to 2).
struct CellFacts {
  std::uint16_t links[STORE_HEAP_CELLS];
  std::uint16_t owner[STORE_HEAP_CELLS];
  std::uint8_t parents[STORE_HEAP_CELLS];
  std::uint16_t variables[CLAUSE_SLOTS];
};
CellFacts cell_facts;

bool counters_fit(const Counters c) {
  return c[STORE_CELLS] <= STORE_HEAP_CELLS && c[CLAUSE_SLOTS_FILLED] <= CLAUSE_SLOTS &&
         c[USER_ATOMS_IN_USE] <= USER_ATOMS && c[POOL_BYTES] < ATOM_POOL_BYTES;
}

// Past the records its counter counts, every byte of a region is zero, as
// in every image the runtime hands over (a follower's copy starts all
// zero, and only counted records are patched): bytes there, such as a
// name after the last one in the pool, come from elsewhere.
bool nothing_past_counts(const Counters c) {
  for (const LastingPlace& place : PLACES) {
    const unsigned char* base = place.base();
    for (std::uint32_t at = c[place.counted_by] * place.record_bytes; at < place.bytes; ++at) {
      if (base[at] != 0) return false;
    }
  }
  return true;
}

// Names lie one after another from the pool's start, each ended by a NUL,
// filling exactly the bytes in use, and no two are the same.
bool names_sound(const Counters c) {
  const char* pool = runtime.arena.atom_pool;
  std::uint32_t at = 0;
  for (std::uint32_t j = 0; j < c[USER_ATOMS_IN_USE]; ++j) {
    if (runtime.arena.user_atom_names[j] != at) return false;
    const void* end = std::memchr(pool + at, '\0', c[POOL_BYTES] - at);
    if (end == nullptr) return false;
    const std::uint32_t length = static_cast<std::uint32_t>(static_cast<const char*>(end) - (pool + at));
    for (AtomId id = 1; id <= BUILTIN_ATOM_COUNT; ++id) {
      if (name_equals(pool + at, length, atom_name(id))) return false;
    }
    for (std::uint32_t earlier = 0; earlier < j; ++earlier) {
      if (name_equals(pool + at, length, pool + runtime.arena.user_atom_names[earlier])) return false;
    }
    at += length + 1;
  }
  return at == c[POOL_BYTES];
}

bool atom_known(AtomId id, const Counters c) {
  return (id >= 1 && id <= BUILTIN_ATOM_COUNT) ||
         (id >= FIRST_USER_ATOM &&
          id - FIRST_USER_ATOM < static_cast<std::int32_t>(c[USER_ATOMS_IN_USE]));
}

// A term cell or an argument link made before cell i (checked already).
bool term_below(CellRef ref, CellRef i) {
  return ref >= 0 && ref < i && store_cell(ref).tag >= TAG_VAR && store_cell(ref).tag <= TAG_STRUCT;
}
bool link_below(CellRef ref, CellRef i) {
  return ref >= 0 && ref < i && store_cell(ref).tag == TAG_ARG;
}

// Cell i has the words its kind is made with, and points only below itself.
bool cell_sound(CellRef i, const Counters c) {
  const Cell& cell = store_cell(i);
  const bool no_children = cell.w2 == NO_CELL && cell.w3 == NO_CELL;
  switch (cell.tag) {
    case TAG_VAR:
      return cell.w1 == i && no_children;
    case TAG_ATOM:
    case TAG_STR:
      return atom_known(cell.w1, c) && no_children;
    case TAG_INT:
      return no_children;
    case TAG_NIL:
      return cell.w1 == 0 && no_children;
    case TAG_CONS:
      return cell.w1 == 0 && term_below(cell.w2, i) && term_below(cell.w3, i);
    case TAG_STRUCT:
      return atom_known(cell.w1, c) && cell.w2 >= 1 && link_below(cell.w3, i) &&
             cell_facts.links[cell.w3] == cell.w2;
    case TAG_ARG:
      if (cell.w1 != 0 || !term_below(cell.w2, i)) return false;
      if (cell.w3 == NO_CELL) {
        cell_facts.links[i] = 1;
        return true;
      }
      if (!link_below(cell.w3, i)) return false;
      cell_facts.links[i] = static_cast<std::uint16_t>(cell_facts.links[cell.w3] + 1);
      return true;
    default:
      return false;
  }
}

// Each filled slot names a stored root of its own, whose key it holds.
bool slots_sound(const Counters c) {
  for (std::uint32_t s = 0; s < c[CLAUSE_SLOTS_FILLED]; ++s) {
    const DynamicClause& slot = runtime.arena.clause_table[s];
    if (slot.live != 0 && slot.live != 1) return false;
    if (slot.term < 0 || slot.term >= static_cast<CellRef>(c[STORE_CELLS])) return false;
    const Cell& root = store_cell(slot.term);
    if (root.tag != TAG_ATOM && root.tag != TAG_STRUCT) return false;
    const TermKey key = key_of(root);
    if (key.functor != slot.functor || key.arity != slot.arity) return false;
    if (cell_facts.owner[slot.term] != 0) return false;
    cell_facts.owner[slot.term] = static_cast<std::uint16_t>(s + 1);
  }
  return true;
}

// `child` is one of owner's cells (its first parent makes it so), and has
// one parent more.
bool own_child(CellRef child, std::uint16_t owner) {
  if (cell_facts.owner[child] == 0) cell_facts.owner[child] = owner;
  if (cell_facts.parents[child] < 2) ++cell_facts.parents[child];
  return cell_facts.owner[child] == owner;
}

// Every stored cell belongs to exactly one fact, reached from its root;
// going down from the top meets each cell after every cell that points to
// it. No fact holds more variables than assert stores.
bool ownership_sound(const Counters c) {
  for (CellRef i = static_cast<CellRef>(c[STORE_CELLS]) - 1; i >= 0; --i) {
    const std::uint16_t owner = cell_facts.owner[i];
    if (owner == 0) return false;
    const Cell& cell = store_cell(i);
    if (cell.tag == TAG_VAR && ++cell_facts.variables[owner - 1] > STORE_VARS) return false;
    const CellRef children[] = {cell.w2, cell.w3};
    const bool has_children = cell.tag == TAG_CONS || cell.tag == TAG_ARG;
    for (CellRef child : children) {
      if (!has_children || child == NO_CELL) continue;
      if (!own_child(child, owner)) return false;
    }
    if (cell.tag == TAG_STRUCT && !own_child(cell.w3, owner)) return false;
  }
  return true;
}

// A fact's shape is one a copy makes; its cells lie together, after those
// of the fact stored before it and up to its root, as a copy leaves them
// (a refused copy gives its cells back); and one stored path by path is a
// tree, whose variables alone are pointed to more than once. So each
// renaming takes exactly its stored cells.
bool shapes_sound(const Counters c) {
  CellRef start = 0;
  for (std::uint32_t s = 0; s < c[CLAUSE_SLOTS_FILLED]; ++s) {
    std::uint8_t shape;
    std::memcpy(&shape, &runtime.arena.clause_shapes[s], sizeof shape);
    if (shape > static_cast<std::uint8_t>(StoredShape::PATH_BY_PATH_DEEP)) return false;
    const bool tree = shape != static_cast<std::uint8_t>(StoredShape::SHARED);
    const CellRef root = runtime.arena.clause_table[s].term;
    for (CellRef i = start; i <= root; ++i) {
      if (cell_facts.owner[i] != s + 1) return false;
      if (tree && store_cell(i).tag != TAG_VAR && cell_facts.parents[i] > 1) return false;
    }
    start = root + 1;
  }
  return start == static_cast<CellRef>(c[STORE_CELLS]);
}

bool image_sound(const Counters c) {
  if (!counters_fit(c) || !nothing_past_counts(c) || !names_sound(c)) return false;
  cell_facts = CellFacts{};
  for (CellRef i = 0; i < static_cast<CellRef>(c[STORE_CELLS]); ++i) {
    if (!cell_sound(i, c)) return false;
  }
  return slots_sound(c) && ownership_sound(c) && shapes_sound(c);
}

// Puts the counters of a sound image into the run.
void take_counters(const Counters c) {
  runtime.run.store_top = static_cast<std::int32_t>(c[STORE_CELLS]);
  runtime.run.clause_count = static_cast<std::int32_t>(c[CLAUSE_SLOTS_FILLED]);
  runtime.run.user_atom_count = static_cast<std::int32_t>(c[USER_ATOMS_IN_USE]);
  runtime.run.atom_pool_used = c[POOL_BYTES];
  std::int32_t first = 0;
  while (first < runtime.run.clause_count && !runtime.arena.clause_table[first].live) ++first;
  runtime.run.first_live_slot = first;
}

}  // namespace

std::uint32_t lasting_image_bytes() { return IMAGE_BYTES; }

std::uint32_t lasting_image_signature() { return SIGNATURE; }

void follow_lasting_state(const LastingFollower* follower) {
  following.follower = follower;
  lasting_change_hook = follower ? note_change : nullptr;
  mark_published(true);
}

void publish_lasting_changes() {
  if (!following.follower || !following.changed) return;
  const LastingChange change =
      following.rewritten ? LastingChange::REWRITTEN : LastingChange::APPENDED;
  following.changed = following.rewritten = false;
  const std::uint32_t* now = following.noted;
  following.follower->patch(0, now, sizeof(Counters));
  for (const LastingPlace& place : PLACES) publish_region(place, now, change);
  std::memcpy(following.published, now, sizeof(Counters));
  following.follower->changed();
}

void restart_lasting_state() { mark_published(true); }

void take_lasting_bytes(std::uint32_t at, const void* bytes, std::uint32_t length) {
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  const std::uint64_t last = std::uint64_t{at} + length;
  auto take = [&](std::uint32_t start, std::uint32_t size, unsigned char* into) {
    const std::uint64_t begin = at > start ? at : start;
    const std::uint64_t end = last < start + size ? last : start + size;
    if (begin < end) std::memcpy(into + (begin - start), from + (begin - at), end - begin);
  };
  take(0, sizeof(Counters), reinterpret_cast<unsigned char*>(following.staged));
  for (const LastingPlace& place : PLACES) take(place.image_at, place.bytes, place.base());
}

bool adopt_lasting_image() {
  const bool sound = image_sound(following.staged);
  reset_runtime();
  if (sound) take_counters(following.staged);
  mark_published(!sound);
  std::memset(following.staged, 0, sizeof(Counters));
  return sound;
}

}  // namespace prolog
