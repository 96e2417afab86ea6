// Between the POSIX terminal readers and the Ctrl-C handler. A reader
// holds SIGINT blocked while it reads a line and lets it through only while
// it waits for a key, so a Ctrl-C that comes while it is busy (say, with
// the keys before it) ends the next wait at once instead of being missed.
#pragma once

#include <csignal>

namespace os::posix {

// Blocks SIGINT on this thread for as long as it lives, and forgets a
// Ctrl-C that came before: that one was meant for the query before.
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

// Waits until typed_input has bytes to read: true; false when a Ctrl-C
// came first, which is then taken (the caller's flag is cleared).
// REQUIRES: a HeldInterrupts lives on this thread.
bool wait_for_key();

}  // namespace os::posix
