// A platform whose memory requests all fail, for testing the programs'
// behaviour when their working block cannot be had.
#include "platform.h"

namespace os {

void* virtual_alloc(std::uint32_t) { return nullptr; }
void virtual_free(void*, std::uint32_t) {}

}  // namespace os
