// Console services and start-up: the two standard streams, the Arena, one
// unbuffered write per text, one read per query text, and the fatal exit.
//
// Invariants:
//  1. Every text is handed to the platform the moment it is written; the
//     runtime keeps no output buffer, so nothing is lost at an exit.
//  2. After read_line the input line holds at most 4095 bytes and a NUL,
//     with every CR and LF at its end removed.
#pragma once

#include <cstdint>

namespace prolog {

// Opens the streams, obtains the Arena and zeroes the run-wide counters.
// Ends the process with FATAL_EXIT_CODE, writing nothing, when the Arena
// cannot be had.
void setup_runtime();

// Empties what belongs to one query: the QueryHeap, the Trail, the
// ChoiceStack, the QueryVarTable and the reader's position.
void reset_query_state();

// Sets every counter of the runtime to 0, as at start: the heaps, the
// trail and choice stack, the clause table, the atoms and the per-query
// state. The Arena's content is left as it is.
void reset_counters();

// Writes the text up to its NUL as one write, even when it is empty.
void write_text(const char* text);

// Reads one query text into the input line and returns it.
const char* read_line();
// True once a read delivered nothing at all: the input has ended (or
// cannot be read), as opposed to a line that was empty once trimmed.
bool input_ended();

[[noreturn]] void fatal_exit();

}  // namespace prolog
