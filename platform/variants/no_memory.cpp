#include "no_memory.h"

#include "platform.h"

namespace no_memory {

namespace {

void* refuse(std::uint32_t) { return nullptr; }

}  // namespace

void install() { os::syscalls.virtual_alloc = refuse; }

}  // namespace no_memory
