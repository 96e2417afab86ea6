// A session of the interactive loop for a host that cannot wait for input,
// such as a web page: the host starts a session, hands in each read of
// input as it arrives, and learns when the session has ended and with
// which exit code. The runtime writes to the platform's console exactly
// the bytes the program writes for the same reads.
//
// Invariants:
//  1. An exit (halt, quit, the end of the input, an exhausted capacity)
//     ends the session, not the host: the platform's exit_process leaves
//     the work of the host's call (the browser platform does; another
//     platform ends the process, as the program would), and the session
//     reads the exit code from the runtime's record (end_run, runtime.h).
//  2. A started session is as fresh as a new process's run: no fact
//     asserted, no name learnt, no query under way.
//  3. Every call runs the runtime on the solver's stack (run_on_stack).
//  4. What lasts for the run can be kept by the host as an image
//     (lasting_state.h) and taken up again by another session, of this
//     process or another: from where a query was stopped, or as the
//     program starts.
#pragma once

#include <cstdint>

namespace prolog {

enum class SessionState : std::uint8_t { WAITING, ENDED };

// Starts a fresh session: writes the banner and the first prompt, as the
// program does when it starts. An earlier session, ended or not, is gone.
SessionState start_session();

// Answers the bytes of one read, as the program answers a read of its
// input, and writes the next prompt: a text longer than one read
// (MAX_LINE_LENGTH bytes) is taken as the reads a pipe would deliver, and
// no bytes at all is the end of the input. REQUIRES: a session WAITING.
SessionState answer_input(const char* bytes, std::uint32_t length);

// The exit code of the session that ENDED: 0 or FATAL_EXIT_CODE.
std::uint32_t session_exit_code();

// Takes the bytes [at, at + length) of a lasting image (lasting_state.h)
// for resume_session. REQUIRES: no call of the session is under way.
void take_lasting_image(std::uint32_t at, const void* bytes, std::uint32_t length);

// How a session taken up from a lasting image begins.
enum class Resumption : std::uint8_t {
  // As the program starts: the banner and the first prompt.
  OPENED,
  // Where a stopped query left off, as a Ctrl-C at a terminal ends it:
  // INTERRUPTED_LINE on a line of its own, then a prompt. The output stood
  // inside a line (the last byte written was no line feed) or not.
  INTERRUPTED,
  // Where a query left off that the host ended and said why itself, at the
  // start of a line: a prompt only.
  PROMPTED,
};

// A session whose run goes on from the image taken in, when the runtime
// adopts it (`adopted`); otherwise a fresh one, as start_session starts.
// Either way an earlier session, ended or not, is gone.
struct Resumed {
  SessionState state;
  bool adopted;
};
Resumed resume_session(Resumption how, bool output_mid_line);

}  // namespace prolog
