// The records the Arena's regions hold: term cells, choice frames and
// asserted-fact slots, each 16 bytes.
#pragma once

#include <cstdint>

#include "capacities.h"

namespace prolog {

using CellRef = std::int32_t;
using AtomId = std::int32_t;

constexpr CellRef NO_CELL = -1;

enum Tag : std::int32_t {
  TAG_VAR = 1,
  TAG_ATOM = 2,
  TAG_INT = 3,
  TAG_STR = 4,
  TAG_NIL = 5,
  TAG_CONS = 6,
  TAG_STRUCT = 7,
  TAG_ARG = 8,
};

// w1..w3 by tag: VAR binding; ATOM/STR AtomId; INT value; CONS head, tail in
// w2, w3; STRUCT functor, arity, first ARG link; ARG argument, next link.
struct Cell {
  std::int32_t tag;
  std::int32_t w1;
  std::int32_t w2;
  std::int32_t w3;
};
static_assert(sizeof(Cell) == CELL_BYTES);

// The saved tops of one open alternative; the other half of its 16-byte
// entry is never used.
struct ChoiceFrame {
  std::int32_t query_top;
  std::int32_t trail_top;
  std::int32_t unused[2];
};
static_assert(sizeof(ChoiceFrame) == CHOICE_FRAME_BYTES);

// One asserted fact. `live` is 1 while present and 0 once retracted.
struct DynamicClause {
  std::int32_t live;
  AtomId functor;
  std::int32_t arity;
  CellRef term;
};
static_assert(sizeof(DynamicClause) == DYNAMIC_CLAUSE_BYTES);

}  // namespace prolog
