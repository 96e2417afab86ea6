// The term writer and answer lines.
//
// Invariants:
//  1. Every piece (a name, a bracket, a separator, the digits of a number)
//     is one write, made the moment it is produced.
//  2. Writing always ends: a term nested deeper, or a list longer, than the
//     QueryHeap has cells can only be cyclic, and that part is written as
//     "..." instead. After the first such cut the rest of the term writes
//     at most as many nodes again, so a cyclic term that branches is not
//     written out along every one of its paths to the full depth.
#pragma once

#include <cstdint>

#include "arena.h"

namespace prolog {

// The marker written in place of the endless part of a cyclic term.
constexpr const char* CYCLE_MARKER = "...";

void write_atom(AtomId id);
void write_int(std::int32_t value);
void write_term(CellRef t);

// Writes one answer line for the current query and counts it.
void print_answer();

}  // namespace prolog
