// A platform variant whose memory requests all fail, for testing the
// programs' behaviour when their working block cannot be had.
#pragma once

namespace os::no_memory {

// Replaces the memory entry of the platform's table.
// REQUIRES: called before the program's first memory request.
void install();

}  // namespace os::no_memory
