// Console services: the two standard streams, one unbuffered write per
// text and one read per query text.
//
// Invariants:
//  1. Every text is handed to the platform the moment it is written; the
//     runtime keeps no output buffer, so nothing is lost at an exit.
//  2. After read_line the input line holds at most 4095 bytes and a NUL,
//     with every CR and LF at its end removed.
#pragma once

#include <cstdint>

namespace prolog {

// Takes the process's standard streams for the runtime.
void open_console();

// Writes the text up to its NUL as one write, even when it is empty.
void write_text(const char* text);

// Reads one query text into the input line and returns it.
const char* read_line();
// True once a read delivered nothing at all: the input has ended (or
// cannot be read), as opposed to a line that was empty once trimmed.
bool input_ended();

}  // namespace prolog
