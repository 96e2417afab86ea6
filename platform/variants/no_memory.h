// A platform variant whose memory requests all fail, for testing the
// programs' behaviour when their working block cannot be had.
#pragma once

namespace no_memory {

// Replaces the memory entry of the platform's table.
// REQUIRES: called before the program's first memory request.
void install();

}  // namespace no_memory
