// The query reader: turns the input line into a GoalChain in the QueryHeap,
// entering each named variable in the QueryVarTable.
//
// Invariants:
//  1. The read position only moves forward and never past the line's NUL.
//  2. Only a first goal that does not read fails the query; later failures
//     shorten the chain or an argument list instead.
//  3. A query that names an atom which cannot be interned (atom table or
//     pool full) fails to read as a whole, so two different names never
//     both become atom 0.
//  4. Reading records where it stopped and why in the caller's ReadStop
//     and nowhere else; what it reads does not depend on the record.
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// What the reader looked for where it could not go on (notes.cpp words
// each, in this order).
enum class Expected : std::uint8_t {
  TERM,            // a primary: a name, a variable, a number, a list...
  CLOSING_QUOTE,   // the quote at `at` is never closed
  LIST_NEXT,       // `,`, `|` or `]` after a list's element
  LIST_END,        // `]` after a list's tail
  ARGUMENT_NEXT,   // `,` or `)` after an argument
  GOAL_NEXT,       // `,` or a full stop after a goal
  FEWER_VARIABLES,  // the variable name at `at` is a query's 65th
  FEWER_NAMES,     // the name at `at` finds no room among the atoms
};

struct ReadFault {
  std::uint32_t at;  // byte offset in the input line; NOWHERE: no fault
  Expected expected;
};
constexpr std::uint32_t NOWHERE = ~0u;

// Where reading a query stopped and why, for the notes a person reads:
// the reader fills it, and the caller keeps it for as long as it needs.
struct ReadStop {
  std::uint32_t at;     // the first byte not read
  bool full_stop;       // the goal chain ended at its full stop
  // Why a query that fails to read fails: the last place reading failed
  // (where a later goal failed, for a query that reads).
  ReadFault failure;
  // The first argument list that ended early: its compound's name and
  // where that stands, the arguments kept, and where and why it ended.
  bool cut_short;
  AtomId cut_functor;
  std::int32_t cut_arity;
  std::uint32_t cut_name_at;
  ReadFault cut_fault;
};

// The GoalChain of the text in the input line, or NO_CELL for a syntax
// error. Reads from the line's start into an emptied QueryVarTable, and
// says in `stop` where reading stopped and why.
CellRef read_query(ReadStop* stop);

}  // namespace prolog
