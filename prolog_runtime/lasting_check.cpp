// Checking a lasting image taken in (lasting_state.h, invariant 3) before
// the run adopts it: the counters, the names, every stored cell, the
// slots, which fact owns each cell and the shape of each fact. The check's
// scratch is runtime.image_check.
#include <cstring>

#include "arena.h"
#include "atoms.h"
#include "lasting_layout.h"

namespace prolog {

namespace {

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
             runtime.image_check.links[cell.w3] == cell.w2;
    case TAG_ARG:
      if (cell.w1 != 0 || !term_below(cell.w2, i)) return false;
      if (cell.w3 == NO_CELL) {
        runtime.image_check.links[i] = 1;
        return true;
      }
      if (!link_below(cell.w3, i)) return false;
      runtime.image_check.links[i] = static_cast<std::uint16_t>(runtime.image_check.links[cell.w3] + 1);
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
    if (runtime.image_check.owner[slot.term] != 0) return false;
    runtime.image_check.owner[slot.term] = static_cast<std::uint16_t>(s + 1);
  }
  return true;
}

// `child` is one of owner's cells (its first parent makes it so), and has
// one parent more.
bool own_child(CellRef child, std::uint16_t owner) {
  if (runtime.image_check.owner[child] == 0) runtime.image_check.owner[child] = owner;
  if (runtime.image_check.parents[child] < 2) ++runtime.image_check.parents[child];
  return runtime.image_check.owner[child] == owner;
}

// Every stored cell belongs to exactly one fact, reached from its root;
// going down from the top meets each cell after every cell that points to
// it. No fact holds more variables than assert stores.
bool ownership_sound(const Counters c) {
  for (CellRef i = static_cast<CellRef>(c[STORE_CELLS]) - 1; i >= 0; --i) {
    const std::uint16_t owner = runtime.image_check.owner[i];
    if (owner == 0) return false;
    const Cell& cell = store_cell(i);
    if (cell.tag == TAG_VAR && ++runtime.image_check.variables[owner - 1] > STORE_VARS) return false;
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
      if (runtime.image_check.owner[i] != s + 1) return false;
      if (tree && store_cell(i).tag != TAG_VAR && runtime.image_check.parents[i] > 1) return false;
    }
    start = root + 1;
  }
  return start == static_cast<CellRef>(c[STORE_CELLS]);
}

bool image_sound(const Counters c) {
  if (!counters_fit(c) || !nothing_past_counts(c) || !names_sound(c)) return false;
  runtime.image_check = ImageCheck{};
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

void take_lasting_bytes(std::uint32_t at, const void* bytes, std::uint32_t length) {
  const unsigned char* from = static_cast<const unsigned char*>(bytes);
  const std::uint64_t last = std::uint64_t{at} + length;
  auto take = [&](std::uint32_t start, std::uint32_t size, unsigned char* into) {
    const std::uint64_t begin = at > start ? at : start;
    const std::uint64_t end = last < start + size ? last : start + size;
    if (begin < end) std::memcpy(into + (begin - start), from + (begin - at), end - begin);
  };
  take(0, sizeof(Counters), reinterpret_cast<unsigned char*>(runtime.lasting.staged));
  for (const LastingPlace& place : PLACES) take(place.image_at, place.bytes, place.base());
}

bool adopt_lasting_image() {
  const bool sound = image_sound(runtime.lasting.staged);
  reset_runtime();
  if (sound) {
    take_counters(runtime.lasting.staged);
    follow_from_current_state();
  } else {
    restart_lasting_state();
  }
  std::memset(runtime.lasting.staged, 0, sizeof(Counters));
  return sound;
}

}  // namespace prolog
