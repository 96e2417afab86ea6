/*
 * Makes every memory request through the platform's table return null.
 */
#include "no_memory.h"

#include "platform.h"

namespace os::no_memory {

namespace {

void* refuse(std::uint32_t) { return nullptr; }

}  // namespace

void install() { os::syscalls.virtual_alloc = refuse; }

}  // namespace os::no_memory
