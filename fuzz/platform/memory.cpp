// Memory for the fuzzer: one static block, handed out again on every
// request, so that no input maps or leaks anything. Being a global, the
// block has sanitizer red zones around it like any other.
#include <cstring>

#include "platform.h"

namespace {

constexpr std::uint32_t BLOCK_BYTES = 1u << 20;  // the runtime's one Arena
alignas(4096) unsigned char block[BLOCK_BYTES];

}  // namespace

namespace os {

void* virtual_alloc(std::uint32_t bytes) {
  if (bytes > BLOCK_BYTES) return nullptr;
  std::memset(block, 0, bytes);
  return block;
}

void virtual_free(void*, std::uint32_t) {}

}  // namespace os
