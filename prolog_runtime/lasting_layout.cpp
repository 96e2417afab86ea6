// The lasting image's size, signature and counters (lasting_layout.h).
#include "lasting_layout.h"

namespace prolog {

std::uint32_t lasting_image_bytes() { return IMAGE_BYTES; }

std::uint32_t lasting_image_signature() { return SIGNATURE; }

void read_counters(Counters out) {
  out[STORE_CELLS] = static_cast<std::uint32_t>(runtime.run.store_top);
  out[CLAUSE_SLOTS_FILLED] = static_cast<std::uint32_t>(runtime.run.clause_count);
  out[USER_ATOMS_IN_USE] = static_cast<std::uint32_t>(runtime.run.user_atom_count);
  out[POOL_BYTES] = runtime.run.atom_pool_used;
}

}  // namespace prolog
