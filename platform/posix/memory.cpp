// Memory blocks on POSIX: private anonymous mappings, which come zeroed and
// committed, like VirtualAlloc with MEM_COMMIT | MEM_RESERVE.
#include "platform.h"

#include <sys/mman.h>

namespace os {

void* virtual_alloc(std::uint32_t bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void virtual_free(void* block, std::uint32_t bytes) {
  if (block) ::munmap(block, bytes);
}

}  // namespace os
