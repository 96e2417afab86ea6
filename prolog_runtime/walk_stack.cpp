/*
 * Reserves WALK_FRAMES frames of WALK_FRAME_BYTES bytes, 16-byte aligned as WalkStack's frames
 * require.
 */
#include "walk_stack.h"

namespace prolog {

alignas(16) unsigned char walk_stack_storage[WALK_FRAMES * WALK_FRAME_BYTES];

}  // namespace prolog
