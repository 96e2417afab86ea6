// A platform variant whose memory requests all fail, for testing the
// programs' behaviour when their working block cannot be had. Linked as an
// object, it replaces the one entry before main runs.
#include "platform.h"

namespace {

void* refuse(std::uint32_t) { return nullptr; }

[[maybe_unused]] const bool installed = (os::syscalls.virtual_alloc = refuse, true);

}  // namespace
