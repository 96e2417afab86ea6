// Reading a POSIX terminal without a line editor: the terminal's own line
// input, with the prompt written before each read.
#include <cerrno>
#include <termios.h>
#include <unistd.h>

#include "posix_interrupts.h"
#include "posix_readers.h"
#include "terminal.h"

namespace os::posix {

namespace {

// The most a terminal's line input holds of one line (Linux: a buffer of
// 4096 bytes, the last kept for the line end); what is typed past it is
// dropped by the terminal itself.
constexpr std::uint32_t TERMINAL_LINE_BYTES = 4095;

constexpr char LINE_CUT_NOTE[] =
    "prolog_runtime: the line reached the terminal's limit of 4095 bytes; "
    "anything typed after that was lost";

// While a line is typed, the terminal's literal-next key (Ctrl-V) is off,
// so that a Ctrl-C after it still drops the line, as it does with the line
// editor, instead of putting a Ctrl-C byte into it. The terminal's setting
// is put back once the line is read.
class LiteralNextOff {
 public:
  LiteralNextOff() {
    if (::tcgetattr(STDIN_FILENO, &before_) != 0 || before_.c_cc[VLNEXT] == _POSIX_VDISABLE) {
      return;
    }
    termios reading = before_;
    reading.c_cc[VLNEXT] = _POSIX_VDISABLE;
    changed_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &reading) == 0;
  }
  ~LiteralNextOff() {
    if (changed_) ::tcsetattr(STDIN_FILENO, TCSANOW, &before_);
  }
  LiteralNextOff(const LiteralNextOff&) = delete;
  LiteralNextOff& operator=(const LiteralNextOff&) = delete;

 private:
  termios before_{};
  bool changed_ = false;
};

// A line that filled the terminal's line input comes without its line end,
// which waits to be read on its own: it is taken now, so that it does not
// come as an empty line of its own, and a note says that the line was cut.
void take_end_of_cut_line(const char* line, std::uint32_t length) {
  if (length < TERMINAL_LINE_BYTES || line[length - 1] == '\n') return;
  char line_end;
  if (::read(typed_input(), &line_end, 1) != 1) return;
  show_note(LINE_CUT_NOTE, sizeof LINE_CUT_NOTE - 1, false);
}

}  // namespace

// The terminal hands over a whole line at once; Ctrl-C (or Ctrl-\) makes it
// drop the typed line, echoing the key, and the prompt is then shown again
// on a fresh line. Ctrl-D on an empty line ends the input, and the line.
void read_plain_line(const char* prompt, void* buffer, std::uint32_t capacity,
                     std::uint32_t* got) {
  HeldInterrupts held;
  LiteralNextOff literal_next_off;
  show(prompt);
  ssize_t n;
  for (;;) {
    if (wait_for_key() != 0) {
      show("\r\n");
      show(prompt);
      continue;
    }
    n = ::read(typed_input(), buffer, capacity);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  if (n == 0) show("\r\n");  // the shell's prompt then starts a line of its own
  *got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  if (n > 0) take_end_of_cut_line(static_cast<const char*>(buffer), *got);
}

}  // namespace os::posix
