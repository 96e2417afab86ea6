// The records the Arena's regions hold: term cells, choice frames and
// asserted-fact slots, each 16 bytes, and the shapes of stored facts; and
// the named readers of a cell's words, which check the cell's kind in the
// check builds (checks.h).
#pragma once

#include <cstdint>

#include "capacities.h"
#include "checks.h"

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
// A cell that no constructor has written yet holds tag 0, which is no Tag.
struct Cell {
  Tag tag;
  std::int32_t w1;
  std::int32_t w2;
  std::int32_t w3;
};
static_assert(sizeof(Cell) == 16);

// The words of a cell by kind. REQUIRES: the cell is of the kind named.
inline CellRef binding_of(const Cell& var) {
  PROLOG_REQUIRE(var.tag == TAG_VAR);
  return var.w1;
}
inline AtomId atom_of(const Cell& atom_or_string) {
  PROLOG_REQUIRE(atom_or_string.tag == TAG_ATOM || atom_or_string.tag == TAG_STR);
  return atom_or_string.w1;
}
inline std::int32_t int_of(const Cell& integer) {
  PROLOG_REQUIRE(integer.tag == TAG_INT);
  return integer.w1;
}
inline CellRef head_of(const Cell& cons) {
  PROLOG_REQUIRE(cons.tag == TAG_CONS);
  return cons.w2;
}
inline CellRef tail_of(const Cell& cons) {
  PROLOG_REQUIRE(cons.tag == TAG_CONS);
  return cons.w3;
}
inline AtomId functor_of(const Cell& compound) {
  PROLOG_REQUIRE(compound.tag == TAG_STRUCT);
  return compound.w1;
}
inline std::int32_t arity_of(const Cell& compound) {
  PROLOG_REQUIRE(compound.tag == TAG_STRUCT);
  return compound.w2;
}
inline CellRef first_link_of(const Cell& compound) {
  PROLOG_REQUIRE(compound.tag == TAG_STRUCT);
  return compound.w3;
}
// An ARG cell links one argument of a compound, or one goal of a chain.
inline CellRef argument_of(const Cell& link) {
  PROLOG_REQUIRE(link.tag == TAG_ARG);
  return link.w2;
}
inline CellRef next_link_of(const Cell& link) {
  PROLOG_REQUIRE(link.tag == TAG_ARG);
  return link.w3;
}

// The one word that tells two constants of the same kind apart: the AtomId
// of an atom or string, the value of an integer, 0 for [].
inline std::int32_t constant_of(const Cell& constant) {
  PROLOG_REQUIRE(constant.tag == TAG_ATOM || constant.tag == TAG_INT ||
                 constant.tag == TAG_STR || constant.tag == TAG_NIL);
  return constant.w1;
}

// What a callable term is looked up by: its name and its arity (0 for an
// atom).
struct TermKey {
  AtomId functor;
  std::int32_t arity;
};

inline bool is_callable(const Cell& term) {
  return term.tag == TAG_ATOM || term.tag == TAG_STRUCT;
}

// REQUIRES: is_callable(term).
inline TermKey key_of(const Cell& term) {
  PROLOG_REQUIRE(is_callable(term));
  return term.tag == TAG_ATOM ? TermKey{term.w1, 0} : TermKey{term.w1, term.w2};
}

// The saved tops of one open alternative; the other half of its 16-byte
// entry is never used.
struct ChoiceFrame {
  std::int32_t query_top;
  std::int32_t trail_top;
  std::int32_t unused[2];
};
static_assert(sizeof(ChoiceFrame) == 16);

// One asserted fact. `live` is 1 while present and 0 once retracted.
struct DynamicClause {
  std::int32_t live;
  AtomId functor;
  std::int32_t arity;
  CellRef term;
};
static_assert(sizeof(DynamicClause) == 16);

// How a fact's term was copied into the StoreHeap (term_copy.h), kept
// beside its slot so that each use renames it the same way: a cell for
// every cell met along every path (within a few hundred native stack
// frames, or deeper), or one per distinct cell. A fresh Arena reads
// PATH_BY_PATH.
enum class StoredShape : std::uint8_t { PATH_BY_PATH, SHARED, PATH_BY_PATH_DEEP };

}  // namespace prolog
