// The lasting image's size, signature and counters (lasting_layout.h).
#include "lasting_layout.h"

namespace prolog {

namespace {

// FNV-1a over the layout: the format, then each region's name and extent.
constexpr std::uint32_t FORMAT_VERSION = 1;
// One FNV-1a step: only the low byte of `byte` is mixed in, so a negative char passed in adds its
// own eight bits and nothing more.
constexpr std::uint32_t mix(std::uint32_t hash, std::uint32_t byte) {
  return (hash ^ (byte & 0xFF)) * 16777619u;
}
// Bytes go in lowest first, so the signature does not depend on the machine's byte order.
constexpr std::uint32_t mix_word(std::uint32_t hash, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) hash = mix(hash, word >> shift);
  return hash;
}
// Region offsets are not mixed in, since they follow from the order, names and byte counts that
// are.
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

}  // namespace

std::uint32_t lasting_image_bytes() { return IMAGE_BYTES; }

std::uint32_t lasting_image_signature() { return SIGNATURE; }

// Fills `out` in Counter order, the order of the image's first 16 bytes.
void read_counters(Counters out) {
  out[STORE_CELLS] = static_cast<std::uint32_t>(runtime.run.store_top);
  out[CLAUSE_SLOTS_FILLED] = static_cast<std::uint32_t>(runtime.run.clause_count);
  out[USER_ATOMS_IN_USE] = static_cast<std::uint32_t>(runtime.run.user_atom_count);
  out[POOL_BYTES] = runtime.run.atom_pool_used;
}

}  // namespace prolog
