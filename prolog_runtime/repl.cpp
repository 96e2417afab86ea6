/*
 * Answers one query per input line: it reads the line, then either runs it or writes
 * "syntax_error.", and writes the notes last. An empty line at the end of input ends the run.
 */
#include "repl.h"

#include "console.h"
#include "notes.h"
#include "program.h"
#include "reader.h"
#include "solver.h"

namespace prolog {

namespace {

[[noreturn]] void run_loop() {
  for (;;) answer_read(prompt_and_read_line(PROMPT));
}

}  // namespace

void answer_query_line() {
  runtime.run.loop_running = true;
  reset_query_state();
  ReadStop stop;
  CellRef chain = read_query(&stop);
  // The syntax-error note follows the written answer, so it starts its own line after it.
  if (chain == NO_CELL) {
    write_text("syntax_error.\r\n");
    note_syntax_error(stop);
    return;
  }
  note_reading(stop);
  run_query(chain);
  // Unwinding is cleared once run_query returns, so a RESTART ends only the query that asked for
  // it.
  runtime.query.unwinding = Unwind::NONE;
  note_unknown_call(stop);
}

void answer_read(const char* text) {
  // An empty line is ignored unless input has ended, and the loop prompts again.
  if (text[0] != '\0') {
    answer_query_line();
  } else if (input_ended()) {
    end_run(0);
  }
}

void start_hosted_loop() {
  runtime.run.loop_running = true;
  reset_query_state();
  run_query(initial_query());
  runtime.query.unwinding = Unwind::NONE;
}

void enter_repl() {
  // While a loop already runs, this asks the running query to unwind instead of nesting a second
  // loop; run_loop never returns.
  if (runtime.run.loop_running) {
    runtime.query.unwinding = Unwind::RESTART;
    return;
  }
  run_loop();
}

}  // namespace prolog
