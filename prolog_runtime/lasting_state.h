// What lasts for the run, as one byte image that a host can keep outside
// the runtime and give back to a fresh one: the counters of the StoreHeap,
// the ClauseTable and the user atoms, and the Arena regions they count. A
// web page keeps it while queries run, so that stopping a query (which ends
// the worker running it) or reloading the page loses no fact.
//
// The image: the four counters (LastingCounters) at offset 0, then each
// lasting region whole, in the order lasting_state.cpp lists them.
//
// Invariants:
//  1. Every region of the Arena map either lasts (it is in the image, with
//     the counter of its records in use) or belongs to one query;
//     lasting_layout.h classifies each one, and a region it does not name
//     fails the build.
//  2. A follower's copy of the image starts all zero. The changes the
//     runtime notes (note_lasting_change) are handed over when the host
//     asks (publish_lasting_changes): patches that make its copy equal to
//     the runtime's state, then `changed`, so its copy is always a state
//     the run passed through, never one half made.
//  3. An image is adopted only when the runtime could have made it: every
//     counter within its capacity, every byte past the records counted
//     zero, every name NUL-terminated and distinct, every stored cell well
//     formed and pointing only below itself (so no stored term holds a
//     cycle), every fact's root its key, at most STORE_VARS variables a
//     fact, every fact's cells together after those of the fact before it,
//     one stored path by path a tree (so each renaming takes exactly its
//     stored cells), every shape one a copy makes. Anything else leaves a
//     fresh run.
#pragma once

#include <cstdint>

namespace prolog {

// The counters of what lasts, in the order of the image's first 16 bytes.
struct LastingCounters {
  std::uint32_t store_cells;      // StoreHeap cells in use
  std::uint32_t clause_slots;     // ClauseTable slots filled
  std::uint32_t user_atoms;       // user atoms interned
  std::uint32_t atom_pool_bytes;  // bytes of the atom pool in use
};

// The size of the image, and a number that changes whenever its layout
// does, so that an image kept by an earlier build is not misread.
std::uint32_t lasting_image_bytes();
std::uint32_t lasting_image_signature();

// Receives the image's bytes [at, at + length) as they now are, for each
// part the changes since it was last told touched, then `changed` once
// they are whole. The bytes are good only during the call.
struct LastingFollower {
  void (*patch)(std::uint32_t at, const void* bytes, std::uint32_t length);
  void (*changed)();
};

// A host's follower (Host::lasting_follower, runtime.h) is handed every
// change from when set_host gives it, its copy taken to be all zero then,
// as for a run that starts afresh.

// Hands the follower the changes noted since it was last told, if any.
// A host calls it before the runtime's output reaches anyone and whenever
// it looks at a running query, so that what it keeps never lags behind
// what it shows; changes in between (a thousand asserts of one query) go
// over as one.
void publish_lasting_changes();

// The run has started afresh (reset_runtime): the follower's copy is taken
// to be all zero again.
void restart_lasting_state();

// The run's lasting state was put in place whole (an image adopted): the
// follower's copy is taken to be that state as it stands.
void follow_from_current_state();

// Takes the bytes [at, at + length) of an image into the runtime, for
// adopt_lasting_image. Bytes outside the image are ignored.
// REQUIRES: setup_runtime has run; no query is under way.
void take_lasting_bytes(std::uint32_t at, const void* bytes, std::uint32_t length);

// Makes the image taken in the run's lasting state, with an empty query,
// when it passes every check (invariant 3), and returns true; the
// follower's copy is then taken to be that image. Otherwise the run is
// reset as at start-up and it returns false. Counters not taken in since
// the last adopt read 0; region bytes not taken in, whatever the Arena
// held (the checks see them either way).
bool adopt_lasting_image();

}  // namespace prolog
