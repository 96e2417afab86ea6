// The module's entry for the page (worker.js): the runtime's session
// (session.h) as C functions, and the buffer into which the page writes the
// input it hands over.
#include <cstdint>

#include "capacities.h"
#include "session.h"

namespace {

// Sixteen reads: the page hands a longer text over in pieces of this size,
// each a whole number of reads, so the session splits the text just as a
// pipe would split it.
constexpr std::uint32_t INPUT_BYTES = 16 * prolog::MAX_LINE_LENGTH;
char input[INPUT_BYTES];

int state_number(prolog::SessionState state) {
  return state == prolog::SessionState::ENDED ? 1 : 0;
}

}  // namespace

// Each call that runs the runtime returns 0 while the session waits for
// input and 1 once it has ended.
extern "C" {

char* prolog_input() { return input; }
std::uint32_t prolog_input_size() { return INPUT_BYTES; }

int prolog_start() { return state_number(prolog::start_session()); }

// REQUIRES: the session waits; `length` <= prolog_input_size().
int prolog_answer(std::uint32_t length) {
  return state_number(prolog::answer_input(input, length));
}

std::uint32_t prolog_exit_code() { return prolog::session_exit_code(); }

}  // extern "C"
