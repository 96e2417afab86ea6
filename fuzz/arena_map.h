// The Arena as the fuzz entry sees it: the bytes each region owns, which
// are cleared before every input as a new process finds them, and the
// bytes no region owns, which are poisoned so that a sanitizer reports any
// index run past the end of a region that a gap follows.
#pragma once

namespace fuzz::arena {

// REQUIRES: the runtime set up. Called once.
void poison_gaps();

// Zeroes every region, as virtual_alloc hands the block out.
void clear_regions();

}  // namespace fuzz::arena
