// The interactive terminal: for a person typing at a terminal (a console on
// Windows), line editing with a history kept across runs, Ctrl-C that
// stops the running query instead of the process, and notes for that
// person on the standard error. Only the runtime's program entry uses
// these calls, and only when its input is a terminal: piped or redirected
// input never reaches them.
//
// Invariants:
//  1. Nothing here is set up unless is_terminal said yes, so a SIGINT (or a
//     console Ctrl-C) ends a process reading a pipe or a file, as the
//     system's default does, and nothing is written to the standard error
//     then.
//  2. A line read through the editor reaches the caller exactly as typed,
//     with one LF after it, as a read of a terminal line would deliver it.
#pragma once

#include <csignal>
#include <cstdint>

#include "platform.h"

namespace os {

// True when `input` is a terminal that a person types at.
bool is_terminal(Handle input);

// From now on Ctrl-C sets *interrupted to a value other than 0 and the
// process goes on; on POSIX systems Ctrl-\ (SIGQUIT) does the same, so
// that no key ends the session. The caller notices it and clears it once
// it has acted on it (the runtime: before each query). read_terminal_line
// clears it too: a Ctrl-C that comes while a line is typed is taken there,
// as throwing the line away, and one left from the query before is not for
// the line to come. A write to the standard output that the interrupt cuts
// short is not continued, so nothing of the stopped query comes after the
// "^C" that the terminal echoes.
// REQUIRES: is_terminal(the standard input).
void catch_interrupts(volatile std::sig_atomic_t* interrupted);

// Starts line editing on the standard input and output, with the history
// loaded from its file, where the system has a line editor: on POSIX
// systems libedit, loaded now, and without it the terminal's own line
// input; on Windows the console, which edits lines itself. Lines longer
// than `longest_line` bytes are not kept for recall: they cannot be read
// as one line. REQUIRES: standard input is a terminal.
void open_line_editor(std::uint32_t longest_line);

// Shows `prompt`, reads one line (edited, and with earlier lines to recall,
// where there is an editor) and places at most `capacity` bytes of it with
// its LF in `buffer`; the rest of a longer line comes with the next calls.
// `got` is 0 when the input has ended (Ctrl-D on an empty line), and only
// then. Ctrl-C while typing throws the line away, ends whatever mode the
// editor was in (a history search, say) and shows the prompt again.
// REQUIRES: open_line_editor was called.
void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got);

// Writes `length` bytes of a note for the person at the terminal, and a
// line end, to the standard error, where the note stays out of the
// answers on the standard output. When the standard output stands inside
// a line (`output_mid_line`) and shares the screen with the standard
// error, a line end comes first, so that the note starts a line.
void show_note(const char* text, std::uint32_t length, bool output_mid_line);

}  // namespace os
