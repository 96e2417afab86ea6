// Following the run's changes to what lasts (lasting_state.h): the host's
// lasting follower is handed, when it asks, the records added and those
// rewritten since it was last told, against its copy's counters and its
// copy of the regions rewritten in place (runtime.lasting).
#include <cstring>

#include "lasting_layout.h"

namespace prolog {

namespace {

// Records are compared a word at a time where their size allows.
bool same_bytes(const unsigned char* a, const unsigned char* b, std::uint32_t bytes) {
  if (bytes % sizeof(std::uint32_t) != 0) return std::memcmp(a, b, bytes) == 0;
  for (std::uint32_t at = 0; at < bytes; at += sizeof(std::uint32_t)) {
    std::uint32_t word_a;
    std::uint32_t word_b;
    std::memcpy(&word_a, a + at, sizeof word_a);
    std::memcpy(&word_b, b + at, sizeof word_b);
    if (word_a != word_b) return false;
  }
  return true;
}

// Hands the follower the records added since it was last told, and, after
// a change that rewrote records, those of a rewritten region that differ
// from its copy.
void publish_region(const LastingPlace& place, const Counters now, LastingChange change) {
  const std::uint32_t record = place.record_bytes;
  const std::uint32_t used = now[place.counted_by] * record;
  const std::uint32_t known = runtime.lasting.published[place.counted_by] * record;
  const unsigned char* base = place.base();
  const bool rewritten = place.change == LastingChange::REWRITTEN;
  unsigned char* copy = runtime.lasting.rewritten_copy + place.rewritten_at;
  if (used > known) {
    runtime.host.lasting_follower->patch(place.image_at + known, base + known, used - known);
    if (rewritten) std::memcpy(copy + known, base + known, used - known);
  }
  if (!rewritten || change != LastingChange::REWRITTEN) return;
  const std::uint32_t old_end = used < known ? used : known;
  for (std::uint32_t at = 0; at < old_end; at += record) {
    if (same_bytes(base + at, copy + at, record)) continue;
    std::uint32_t end = at + record;
    while (end < old_end && !same_bytes(base + end, copy + end, record)) end += record;
    runtime.host.lasting_follower->patch(place.image_at + at, base + at, end - at);
    std::memcpy(copy + at, base + at, end - at);
    at = end;
  }
}

// The follower's copy is taken to be the run's lasting state as it stands
// (or, with `empty`, all zero).
void mark_published(bool empty) {
  runtime.lasting.changed = runtime.lasting.rewritten = false;
  if (empty) {
    std::memset(runtime.lasting.published, 0, sizeof(Counters));
    std::memset(runtime.lasting.rewritten_copy, 0, sizeof(runtime.lasting.rewritten_copy));
    return;
  }
  read_counters(runtime.lasting.published);
  for (const LastingPlace& place : PLACES) {
    if (place.change == LastingChange::REWRITTEN) {
      std::memcpy(runtime.lasting.rewritten_copy + place.rewritten_at, place.base(), place.bytes);
    }
  }
}

}  // namespace

// Only a whole change is handed over, even should the host ask in the
// middle of the next one (after a query stopped half way): the counters
// are those the last change left, and no region changes below them.
void note_change_to_follow(LastingChange change) {
  read_counters(runtime.lasting.noted);
  runtime.lasting.changed = true;
  if (change == LastingChange::REWRITTEN) runtime.lasting.rewritten = true;
}

void publish_lasting_changes() {
  const LastingFollower* follower = runtime.host.lasting_follower;
  if (!follower || !runtime.lasting.changed) return;
  const LastingChange change =
      runtime.lasting.rewritten ? LastingChange::REWRITTEN : LastingChange::APPENDED;
  runtime.lasting.changed = runtime.lasting.rewritten = false;
  const std::uint32_t* now = runtime.lasting.noted;
  follower->patch(0, now, sizeof(Counters));
  for (const LastingPlace& place : PLACES) publish_region(place, now, change);
  std::memcpy(runtime.lasting.published, now, sizeof(Counters));
  follower->changed();
}

void restart_lasting_state() { mark_published(true); }

void follow_from_current_state() { mark_published(false); }

}  // namespace prolog
