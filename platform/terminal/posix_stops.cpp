#include "posix_stops.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace os::posix {

namespace {

// What the stop and resume handlers share with the readers.
struct Stops {
  termios mode_while_stopped{};
  volatile std::sig_atomic_t mode_known = 0;
  void (*volatile before_stop)() = nullptr;
  volatile std::sig_atomic_t resumed = 0;
};
Stops stops;

void note_resume(int) { stops.resumed = 1; }

void catch_with(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Gives the shell its mode back and stops as SIGTSTP does by default; once
// resumed, catches the next Ctrl-Z the same way.
void stop_here(int) {
  const int saved_errno = errno;
  if (stops.mode_known) {
    if (stops.before_stop) stops.before_stop();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &stops.mode_while_stopped);
  }
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::raise(SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  catch_with(SIGTSTP, stop_here);
  errno = saved_errno;
}

}  // namespace

void catch_stops() {
  catch_with(SIGTSTP, stop_here);
  catch_with(SIGCONT, note_resume);
}

ModeForStops::ModeForStops(void (*before_stop)()) {
  stops.mode_known = 0;
  stops.before_stop = before_stop;
  stops.mode_known = ::tcgetattr(STDIN_FILENO, &stops.mode_while_stopped) == 0;
}

ModeForStops::~ModeForStops() { stops.mode_known = 0; }

bool take_resume() {
  if (!stops.resumed) return false;
  stops.resumed = 0;
  return true;
}

}  // namespace os::posix
