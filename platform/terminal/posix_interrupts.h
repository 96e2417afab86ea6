// Between the POSIX terminal readers and the Ctrl-C handler. A reader
// holds the interrupt signals (SIGINT from Ctrl-C, SIGQUIT from Ctrl-\),
// and SIGCONT from fg, blocked while it reads a line and lets them through
// only while it waits for a key, so one that comes while it is busy (say,
// with the keys before it) ends the next wait at once instead of being
// missed.
#pragma once

#include <csignal>

namespace os::posix {

// Blocks the interrupt signals on this thread for as long as it lives, and
// forgets an interrupt that came before, and a resume: those were meant for
// the query before.
class HeldInterrupts {
 public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

 private:
  sigset_t before_;
};

// The terminal to read typed keys from, without blocking: a Ctrl-C throws
// away the keys typed before it, and when that happens between a wait
// that saw them and the read, a read that blocked would sit there, with
// the Ctrl-C held back, until the next key. A read that finds nothing
// fails with EAGAIN; the reader then waits again and takes the Ctrl-C.
// REQUIRES: standard input is a terminal.
int typed_input();

// Waits until typed_input has bytes to read and returns 0; or returns the
// interrupt signal that came first (SIGINT or SIGQUIT), which is then
// taken: the caller's flag is cleared; or SIGCONT when the process was
// stopped and resumed meanwhile (posix_stops.h): the terminal's mode and
// what it shows are then the shell's.
// REQUIRES: a HeldInterrupts lives on this thread.
int wait_for_key();

// What a terminal echoes for the key that sent `signal`: "^C" or "^\".
const char* echo_of(int signal);

}  // namespace os::posix
