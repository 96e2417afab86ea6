// Checks, after every answered line, the runtime's invariants that the
// sanitizers cannot see because every structure lives inside the one
// Arena: an index that stays in the block but leaves its structure is no
// memory error, yet corrupts the next query. A broken one aborts with a
// message naming it and the line.
#pragma once

namespace fuzz::checks {

// Forgets the facts checked so far, for an input that starts afresh.
void start_input();

// REQUIRES: the line's query has been answered and left nothing running.
void check_after_line(const char* line);

// The checks that hold at every step of a running query too: the Trail
// and the references of both heaps.
void check_running(const char* line);

}  // namespace fuzz::checks
