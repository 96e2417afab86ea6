// Reading a POSIX terminal without a line editor: the terminal's own line
// input, with the prompt written before each read.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "posix_interrupts.h"
#include "posix_readers.h"
#include "posix_stops.h"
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

// The text typed so far into the terminal's line input, taken out of it:
// without ICANON the terminal hands over what a line holds so far. Safe in
// a signal handler.
std::uint32_t take_typed_text(char* text, std::uint32_t capacity) {
  termios mode{};
  if (::tcgetattr(STDIN_FILENO, &mode) != 0) return 0;
  termios by_byte = mode;
  by_byte.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  by_byte.c_cc[VMIN] = 0;
  by_byte.c_cc[VTIME] = 0;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &by_byte) != 0) return 0;
  ssize_t n = ::read(typed_input(), text, capacity);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

// Typed text of the line being read: taken out of the terminal when Ctrl-Z
// stops the process (else the shell would read it as its own), and held
// where the terminal cannot be given it back (it refuses TIOCSTI), to come
// before what the next read gets.
struct TypedText {
  char bytes[TERMINAL_LINE_BYTES];
  std::uint32_t length = 0;
};
TypedText taken_at_stop;
TypedText held;

void take_text_before_stop() {
  taken_at_stop.length = take_typed_text(taken_at_stop.bytes, sizeof taken_at_stop.bytes);
}

// While a line is typed, the terminal's literal-next key (Ctrl-V) is off,
// so that a Ctrl-C after it still drops the line, as it does with the line
// editor, instead of putting a Ctrl-C byte into it; and the interrupt and
// stop keys leave the typed text in the terminal (NOFLSH), so that Ctrl-Z
// does not lose it: the reader drops it itself on Ctrl-C. The terminal's
// setting is put back once the line is read, and while the process is
// stopped.
class ReadingMode {
 public:
  ReadingMode() {
    if (::tcgetattr(STDIN_FILENO, &before_) != 0) return;
    reading_ = before_;
    reading_.c_cc[VLNEXT] = _POSIX_VDISABLE;
    reading_.c_lflag |= NOFLSH;
    take_again();
  }
  ~ReadingMode() {
    if (changed_) ::tcsetattr(STDIN_FILENO, TCSANOW, &before_);
  }
  ReadingMode(const ReadingMode&) = delete;
  ReadingMode& operator=(const ReadingMode&) = delete;

  // Sets the mode for reading, as after Ctrl-Z and fg, where the shell has
  // left its own.
  void take_again() { changed_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &reading_) == 0 || changed_; }

 private:
  ModeForStops while_stopped_{take_text_before_stop};  // made first
  termios before_{};
  termios reading_{};
  bool changed_ = false;
};

// After Ctrl-Z and fg the shell has written over the prompt and the typed
// text: the prompt is shown anew, and the text is typed into the
// terminal's line input again, which echoes it and lets it be edited as
// before. What the terminal refuses is shown and held.
void show_line_again(const char* prompt) {
  show(prompt);
  if (held.length > 0) show_bytes(held.bytes, held.length);
  const char* typed = taken_at_stop.bytes;
  std::uint32_t length = taken_at_stop.length;
  taken_at_stop.length = 0;
  std::uint32_t given = 0;
  while (given < length && held.length == 0 &&
         ::ioctl(STDIN_FILENO, TIOCSTI, typed + given) == 0) {
    ++given;
  }
  std::uint32_t refused = length - given;
  if (refused > sizeof held.bytes - held.length) refused = sizeof held.bytes - held.length;
  show_bytes(typed + given, refused);
  std::memcpy(held.bytes + held.length, typed + given, refused);
  held.length += refused;
}

// Puts the held text before the `length` bytes read into `buffer`, as far
// as `capacity` allows, and returns the new length.
std::uint32_t with_held_text(char* buffer, std::uint32_t length, std::uint32_t capacity) {
  std::uint32_t before = held.length < capacity ? held.length : capacity;
  std::uint32_t kept = length < capacity - before ? length : capacity - before;
  std::memmove(buffer + before, buffer, kept);
  std::memcpy(buffer, held.bytes, before);
  held.length = 0;
  return before + kept;
}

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
  HeldInterrupts interrupts;
  ReadingMode mode;
  show(prompt);
  ssize_t n;
  for (;;) {
    int signal = wait_for_key();
    if (signal == SIGCONT) {
      mode.take_again();
      show_line_again(prompt);
      continue;
    }
    if (signal != 0) {
      ::tcflush(STDIN_FILENO, TCIFLUSH);
      held.length = 0;
      show("\r\n");
      show(prompt);
      continue;
    }
    n = ::read(typed_input(), buffer, capacity);
    if (n >= 0 || (errno != EINTR && errno != EAGAIN)) break;
  }
  char* line = static_cast<char*>(buffer);
  std::uint32_t length = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  if (length > 0) take_end_of_cut_line(line, length);
  if (held.length > 0) length = with_held_text(line, length, capacity);
  if (length == 0) show("\r\n");  // the shell's prompt then starts a line of its own
  *got = length;
}

}  // namespace os::posix
