// The interactive loop: prompt, read one query text, answer it, repeat.
#pragma once

namespace prolog {

// Runs the loop for the rest of the process. The first call starts it;
// inside a running loop the goal `repl` instead unwinds the running query
// (setting Unwind::RESTART), after which the loop goes on exactly as a new
// one would, in constant native stack however often it is nested.
void enter_repl();

// Answers the query text in the input line as the loop does for each line
// it reads: resets the per-query state, reads the text, and writes
// "syntax_error." or runs the query, with the notes of notes.h where they
// are wanted. A `repl` goal in it restarts the loop rather than nesting
// one.
void answer_query_line();

// The loop's prompt, written before each read.
constexpr const char* PROMPT = "?- ";

// Answers the text of one read, in the input line, as the loop does: a
// query text is answered, an empty one only prompts again, and a read that
// delivered nothing ends the process (exit code 0).
void answer_read(const char* text);

// Starts the loop for a host that hands it each read itself (session.h):
// proves `main`, whose `repl`, like every later one, then restarts the
// host's loop instead of starting one that reads; returns once the banner
// is written.
void start_hosted_loop();

}  // namespace prolog
