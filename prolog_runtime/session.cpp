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

// The host's side of the session; the runtime's own state stays in
// `runtime`, reset as at start-up by each new session.
struct Session {
  bool set_up;          // setup_runtime has run (once per process)
  bool ended;
  std::uint32_t exit_code;
  const char* input;    // the bytes answer_input was given
  std::uint32_t input_length;
  bool output_mid_line;  // for a session resumed INTERRUPTED
};

Session session;

// Installed as the platform's exit entry: it notes the exit and returns,
// and the platform's own exit_process then leaves the session's work.
void note_exit(std::uint32_t code) {
  session.ended = true;
  session.exit_code = code;
}

SessionState run(void (*work)()) {
  os::run_on_stack(SOLVER_STACK_BYTES, work);
  return session.ended ? SessionState::ENDED : SessionState::WAITING;
}

void set_up_once() {
  if (!session.set_up) setup_runtime();
  session.set_up = true;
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
  runtime.console.output_mid_line = session.output_mid_line;
  write_line_alone(INTERRUPTED_LINE);
  write_text(PROMPT);
}

void prompted_resumed() {
  runtime.run.loop_running = true;
  write_text(PROMPT);
}

constexpr void (*RESUMED[])() = {
    open_resumed,
    interrupted_resumed,
    prompted_resumed,
};

void answer() {
  const char* at = session.input;
  std::uint32_t left = session.input_length;
  do {
    std::uint32_t count = left < MAX_LINE_LENGTH ? left : MAX_LINE_LENGTH;
    answer_read(take_read(at, count));
    write_text(PROMPT);
    at += count;
    left -= count;
  } while (left > 0);
}

}  // namespace

SessionState start_session() {
  os::syscalls.exit_process = note_exit;
  session.ended = false;
  return run(start);
}

SessionState answer_input(const char* bytes, std::uint32_t length) {
  PROLOG_REQUIRE(session.set_up && !session.ended);
  session.input = bytes;
  session.input_length = length;
  return run(answer);
}

std::uint32_t session_exit_code() {
  PROLOG_REQUIRE(session.ended);
  return session.exit_code;
}

void take_lasting_image(std::uint32_t at, const void* bytes, std::uint32_t length) {
  set_up_once();
  take_lasting_bytes(at, bytes, length);
}

Resumed resume_session(Resumption how, bool output_mid_line) {
  set_up_once();
  os::syscalls.exit_process = note_exit;
  session.ended = false;
  if (!adopt_lasting_image()) return {run(start), false};
  session.output_mid_line = output_mid_line;
  return {run(RESUMED[static_cast<int>(how)]), true};
}

}  // namespace prolog
