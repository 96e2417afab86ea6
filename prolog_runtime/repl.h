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
// "syntax_error." or runs the query. A `repl` goal in it restarts the loop
// rather than nesting one.
void answer_query_line();

}  // namespace prolog
