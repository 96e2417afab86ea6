// Console services: the two standard streams, one unbuffered write per
// text and one read per query text.
//
// Invariants:
//  1. Every text is handed to the platform the moment it is written; the
//     runtime keeps no output buffer, so nothing is lost at an exit.
//  2. After read_line the input line holds at most 4095 bytes and a NUL,
//     with every CR and LF at its end removed.
//  3. Typed lines come from a terminal reader only when the host has one
//     (Host::terminal_reader: a person at a terminal); otherwise the
//     prompt is written and each query text is one plain read.
#pragma once

#include <cstdint>

#include "runtime.h"

namespace prolog {

// Takes the process's standard streams for the runtime.
void open_console();

// Writes the text up to its NUL as one write, even when it is empty;
// nothing once a Ctrl-C has stopped the query (interrupt_requested).
void write_text(const char* text);

// Writes a text that must start a line: after a line end when the output
// stands inside a line, otherwise after a CR, which on a terminal goes
// back over the "^C" that the terminal echoed. Written also after a Ctrl-C:
// it is what says so.
void write_line_alone(const char* text);

// Reads one query text into the input line and returns it.
const char* read_line();

// Takes the bytes of one read that a host delivers itself (session.h) into
// the input line, as read_line takes a read of the input stream; no bytes
// at all is the end of the input. REQUIRES: count <= MAX_LINE_LENGTH.
const char* take_read(const char* bytes, std::uint32_t count);

// Shows the prompt and reads the next query text as read_line does.
const char* prompt_and_read_line(const char* prompt);
// True once a read delivered nothing at all: the input has ended (or
// cannot be read), as opposed to a line that was empty once trimmed.
bool input_ended();

}  // namespace prolog
