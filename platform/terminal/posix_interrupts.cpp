// Ctrl-C on a POSIX terminal: SIGINT sets the caller's flag instead of
// ending the process.
#include "terminal.h"

#include <unistd.h>

namespace os {

namespace {

volatile std::sig_atomic_t* interrupt_flag = nullptr;

void note_interrupt(int) { *interrupt_flag = 1; }

}  // namespace

bool is_terminal(Handle input) { return ::isatty(static_cast<int>(input)) == 1; }

// Without SA_RESTART: a read waiting at the prompt must come back (EINTR)
// so that the typed line can be thrown away. Writes continue after EINTR
// on their own (posix.cpp).
void catch_interrupts(volatile std::sig_atomic_t* interrupted) {
  interrupt_flag = interrupted;
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace os
