// The stack on which the walks over terms (unification, the copies between
// the heaps, the writer) keep the work still to do below a term, instead
// of the native stack: a term nested as deep as the heaps allow is walked
// in the same room on every platform, also where the native stack is small
// and fixed (a web page's engine gives its worker well under a megabyte).
//
// Invariants:
//  1. One walk uses the stack at a time; a walk never starts inside
//     another. Each walk counts its own frames from 0, so one left early
//     (by an exit) leaves nothing that a later walk could meet.
//  2. No walk holds more than WALK_FRAMES frames: each frame stands for a
//     distinct cell of a heap, or for a level of a path that the walk
//     bounds by the cells in use (each walk says which).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "capacities.h"
#include "checks.h"
#include "runtime.h"

namespace prolog {

// A stack of one walk's frames in the storage the walks share
// (runtime.walk_stack, invariant 1).
template <typename Frame>
class WalkStack {
  static_assert(sizeof(Frame) <= WALK_FRAME_BYTES && alignof(Frame) <= 16 &&
                std::is_trivially_copyable_v<Frame>);

 public:
  bool empty() const { return count_ == 0; }

  // REQUIRES: fewer than WALK_FRAMES frames.
  void push(const Frame& frame) {
    PROLOG_REQUIRE(count_ < WALK_FRAMES);
    ::new (runtime.walk_stack.bytes + count_++ * WALK_FRAME_BYTES) Frame(frame);
  }

  // REQUIRES: !empty().
  Frame& top() {
    PROLOG_REQUIRE(count_ > 0);
    return *std::launder(
        reinterpret_cast<Frame*>(runtime.walk_stack.bytes + (count_ - 1) * WALK_FRAME_BYTES));
  }

  void pop() {
    PROLOG_REQUIRE(count_ > 0);
    --count_;
  }

 private:
  std::int32_t count_ = 0;
};

}  // namespace prolog
