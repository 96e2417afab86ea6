/*
 * Each host call runs its work on the solver's stack through `run`, which reports ENDED when
 * end_run has marked the run ended and WAITING otherwise. `start` sets up the Arena once per
 * process, then resets the run and its lasting state before the banner and first prompt. `answer`
 * feeds the input as reads. `resume_session` adopts an image taken in with take_lasting_image, or
 * starts fresh when it cannot.
 */
#include "session.h"

#include "capacities.h"
#include "checks.h"
#include "console.h"
#include "lasting_state.h"
#include "platform.h"
#include "repl.h"
#include "runtime.h"
#include "solver.h"

namespace prolog {

namespace {

SessionState run(void (*work)()) {
  os::run_on_stack(SOLVER_STACK_BYTES, work);
  return runtime.run.ended ? SessionState::ENDED : SessionState::WAITING;
}

// The Arena's views are set only by setup_runtime, so a non-null view means it has run.
bool set_up() { return runtime.arena.query_heap != nullptr; }

void set_up_once() {
  if (!set_up()) setup_runtime();
}

void start() {
  set_up_once();
  reset_runtime();
  restart_lasting_state();
  start_hosted_loop();
  write_text(PROMPT);
}

void open_resumed() {
  start_hosted_loop();
  write_text(PROMPT);
}

// The hosted loop runs already, as it would after the stopped query.
void interrupted_resumed() {
  runtime.run.loop_running = true;
  runtime.console.output_mid_line = runtime.session_call.output_mid_line;
  write_line_alone(INTERRUPTED_LINE);
  write_text(PROMPT);
}

void prompted_resumed() {
  runtime.run.loop_running = true;
  write_text(PROMPT);
}

// Indexed by the Resumption value, so the order must stay OPENED, INTERRUPTED, PROMPTED.
constexpr void (*RESUMED[])() = {
    open_resumed,
    interrupted_resumed,
    prompted_resumed,
};

void answer() {
  const char* at = runtime.session_call.input;
  std::uint32_t left = runtime.session_call.input_length;
  // A do-while, so zero bytes still makes one read of nothing, which ends the input; 2.5 ×
  // MAX_LINE_LENGTH bytes make three reads.
  do {
    std::uint32_t count = left < MAX_LINE_LENGTH ? left : MAX_LINE_LENGTH;
    answer_read(take_read(at, count));
    write_text(PROMPT);
    at += count;
    left -= count;
  } while (left > 0);
}

}  // namespace

SessionState start_session() { return run(start); }

SessionState answer_input(const char* bytes, std::uint32_t length) {
  PROLOG_REQUIRE(set_up() && !runtime.run.ended);
  runtime.session_call.input = bytes;
  runtime.session_call.input_length = length;
  return run(answer);
}

std::uint32_t session_exit_code() {
  PROLOG_REQUIRE(runtime.run.ended);
  return runtime.run.exit_code;
}

void take_lasting_image(std::uint32_t at, const void* bytes, std::uint32_t length) {
  set_up_once();
  take_lasting_bytes(at, bytes, length);
}

Resumed resume_session(Resumption how, bool output_mid_line) {
  set_up_once();
  if (!adopt_lasting_image()) return {run(start), false};
  runtime.session_call.output_mid_line = output_mid_line;
  return {run(RESUMED[static_cast<int>(how)]), true};
}

}  // namespace prolog
