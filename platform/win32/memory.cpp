// Memory blocks on Windows: committed pages, which the system hands out
// zeroed.
#include "platform.h"

#include <windows.h>

namespace os {

void* virtual_alloc(std::uint32_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

// MEM_RELEASE frees the whole reservation, so the size is not passed on.
void virtual_free(void* block, std::uint32_t) {
  if (block) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace os
