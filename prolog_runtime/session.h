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
//     platform ends the process, as the program would).
//  2. A started session is as fresh as a new process's run: no fact
//     asserted, no name learnt, no query under way.
//  3. Every call runs the runtime on the solver's stack (run_on_stack).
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

}  // namespace prolog
