// The term writer and answer lines.
//
// Invariants:
//  1. Every piece (a name, a bracket, a separator, the digits of a number)
//     is one write, made the moment it is produced.
//  2. Writing always ends: a path through a term that meets more nodes
//     than the QueryHeap has cells can only run round a cycle, and that
//     part is written as "..." instead; a term that holds no cycle is
//     always written in full. After the first such cut the rest of the
//     term writes at most as many nodes again, so a cyclic term that
//     branches is not written out along every one of its paths.
//  3. A Ctrl-C (interrupt_requested) stops the writing of a term, and of
//     an answer line, where it stands.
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
