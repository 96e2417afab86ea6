// Ctrl-C and Ctrl-\ on a POSIX terminal: SIGINT and SIGQUIT set the
// caller's flag instead of ending the process. Ctrl-\ is taken as Ctrl-C
// so that no key but Ctrl-D on an empty line ends a session, and with it
// the facts it added.
#include "posix_interrupts.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "platform.h"
#include "posix_stops.h"
#include "terminal.h"

namespace os {

namespace {

constexpr int INTERRUPT_SIGNALS[] = {SIGINT, SIGQUIT};
// What a reader lets through only while it waits for a key: the interrupts,
// and the resume after a stop (posix_stops.h), which is then sure to end
// the wait however soon after the stop it comes.
constexpr int HELD_SIGNALS[] = {SIGINT, SIGQUIT, SIGCONT};

// What catching the interrupts keeps for the run.
struct Interrupts {
  volatile std::sig_atomic_t* flag = nullptr;
  sigset_t waiting_mask;  // the mask during a reader's wait for a key
  int typed_input_fd = -1;
};
Interrupts caught;

void note_interrupt(int signal) { *caught.flag = signal; }

// Writes to the standard output as the platform's write does, except that a
// write cut short by Ctrl-C or Ctrl-\ is not continued: the terminal has
// echoed the key by then, and the rest would come between that echo and
// the "interrupted." of the query it belongs to, which stops anyway. A
// write that comes whole is left alone, also after the interrupt.
bool write_until_interrupted(Handle h, const void* data, std::uint32_t length,
                             std::uint32_t* written) {
  if (h != STDOUT_FILENO) return DEFAULT_SYSCALLS.write_file(h, data, length, written);
  const char* bytes = static_cast<const char*>(data);
  std::uint32_t done = 0;
  do {
    ssize_t n = ::write(STDOUT_FILENO, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<std::uint32_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  } while (done < length && !*caught.flag);
  if (written) *written = done;
  return done == length;
}

}  // namespace

bool is_terminal(Handle input) { return ::isatty(static_cast<int>(input)) == 1; }

// Without SA_RESTART, so that a wait for a key comes back with EINTR.
// Writes to other streams continue after EINTR on their own (posix.cpp).
void catch_interrupts(volatile std::sig_atomic_t* interrupted) {
  caught.flag = interrupted;
  syscalls.write_file = write_until_interrupted;
  posix::catch_stops();
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  for (int signal : INTERRUPT_SIGNALS) sigaction(signal, &action, nullptr);
}

namespace posix {

HeldInterrupts::HeldInterrupts() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : HELD_SIGNALS) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &before_);
  caught.waiting_mask = before_;
  for (int signal : HELD_SIGNALS) sigdelset(&caught.waiting_mask, signal);
  *caught.flag = 0;
  take_resume();
}

HeldInterrupts::~HeldInterrupts() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

// The terminal opened once more, on a file of its own so that the shell's
// standard input stays as it was. Where it cannot be opened the standard
// input serves, with reads that may then wait.
int typed_input() {
  if (caught.typed_input_fd < 0) {
    const char* name = ::ttyname(STDIN_FILENO);
    caught.typed_input_fd =
        name ? ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    if (caught.typed_input_fd < 0) caught.typed_input_fd = STDIN_FILENO;
  }
  return caught.typed_input_fd;
}

// Other signals (a resize) end the wait too; it then goes on.
int wait_for_key() {
  for (;;) {
    pollfd input{typed_input(), POLLIN, 0};
    if (ppoll(&input, 1, nullptr, &caught.waiting_mask) >= 0) return 0;
    if (errno != EINTR) return 0;  // the read that follows reports it
    if (int signal = *caught.flag) {
      *caught.flag = 0;
      return signal;
    }
    if (take_resume()) return SIGCONT;
  }
}

const char* echo_of(int signal) { return signal == SIGQUIT ? "^\\" : "^C"; }

}  // namespace posix

}  // namespace os
