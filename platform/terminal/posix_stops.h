// Ctrl-Z and fg at a POSIX terminal. While a reader has the terminal in a
// mode of its own (the line editor's keys one by one, the plain reader's
// Ctrl-V off), a stop gives the shell back the mode the reader found, and
// the reader learns of every resume, to take the terminal again and show
// the prompt and the typed text anew: the shell has written over them.
// Every Ctrl-Z is handled so, however many come on one line.
#pragma once

namespace os::posix {

// From now on SIGTSTP (Ctrl-Z) stops the process after putting back the
// mode registered by a ModeForStops, and SIGCONT (fg) is noted for
// take_resume. Calls that they interrupt are restarted.
void catch_stops();

// For as long as it lives, the terminal's mode when it was made (the mode
// the shell left) is its mode while the process is stopped; `before_stop`,
// when given, runs first, in the stop's signal handler.
class ModeForStops {
 public:
  explicit ModeForStops(void (*before_stop)() = nullptr);
  ~ModeForStops();
  ModeForStops(const ModeForStops&) = delete;
  ModeForStops& operator=(const ModeForStops&) = delete;
};

// True when the process was resumed (SIGCONT) since the last call; the
// note is then taken.
bool take_resume();

}  // namespace os::posix
