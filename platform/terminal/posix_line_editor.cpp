// Line editing on a POSIX terminal through libedit (libedit.h): Emacs-style
// keys (the arrows, Home/End, Backspace, Delete, Ctrl-A/E/K/U/W), and
// earlier lines recalled with Up and Down, also those of earlier runs
// (history_file.h). Each line is added to the history file as soon as it
// is entered, so a run that ends through halt or a signal keeps what was
// typed.
//
// Ctrl-C (or Ctrl-\) ends whatever the editor is doing: the line being
// typed, and any mode it is in (a history search, an extended command, a
// key sequence or a character half typed, a quoted insert). The editor
// has no way to be told so, and in some modes it takes a failed read as
// the end of the input; so from the interrupt on, every read fails until
// el_gets returns, and what it returns is then thrown away.
//
// Ctrl-Z and fg: libedit puts its own mode back after the first fg of a
// line only, and draws nothing; so after every fg the editor's mode is set
// again here and the editor is made to draw the prompt and the line anew.
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include "history_file.h"
#include "libedit.h"
#include "posix_interrupts.h"
#include "posix_readers.h"
#include "posix_stops.h"

namespace os::posix {

namespace {

using libedit::EditLine;
namespace editor_op = libedit::editor_op;
namespace history_op = libedit::history_op;

// A key sequence that no terminal sends, which the editor is given after
// Ctrl-Z and fg: it draws the prompt and the line anew, where the shell
// wrote over them.
constexpr char REDRAW_KEYS[] = "\033[99~";

// Keys that terminals send for Home, End and Delete, and the two control
// keys whose libedit defaults differ from what shells have taught people
// (Ctrl-W deletes the word before the cursor, Ctrl-U the line before it).
constexpr const char* KEY_BINDINGS[][2] = {
    {"\033[H", "ed-move-to-beg"},       {"\033OH", "ed-move-to-beg"},
    {"\033[1~", "ed-move-to-beg"},      {"\033[7~", "ed-move-to-beg"},
    {"\033[F", "ed-move-to-end"},       {"\033OF", "ed-move-to-end"},
    {"\033[4~", "ed-move-to-end"},      {"\033[8~", "ed-move-to-end"},
    {"\033[3~", "ed-delete-next-char"}, {"^W", "ed-delete-prev-word"},
    {"^U", "vi-kill-line-prev"},         {REDRAW_KEYS, "ed-redisplay"},
};

// What the line editor keeps for the run: libedit, its editor and its
// history, and where the line being read stands.
struct Editing {
  libedit::Library edit;
  EditLine* editor = nullptr;
  libedit::History* past_lines = nullptr;
  libedit::HistEvent event;
  char* kept_line = nullptr;  // room for the longest kept line and its NUL
  const char* shown_prompt = "";
  // The interrupt signal that ended the line being edited; 0 while none
  // has.
  int line_interrupt = 0;
  // The terminal's interrupt character (Ctrl-C), which reaches the editor
  // as a typed byte only when the terminal's signals are off: during a
  // quoted insert (Ctrl-V). -1: none.
  int interrupt_character = -1;
  // What is left of a line longer than the caller's buffer; it lies in the
  // editor's own line buffer, which stays until the next el_gets.
  const char* rest_of_line = nullptr;
  std::size_t rest_length = 0;
  // The terminal's mode as the editor set it for the line being read,
  // taken at its first key, and given back after Ctrl-Z and fg.
  termios editor_mode{};
  bool editor_mode_known = false;
  // How much of REDRAW_KEYS the editor is still to read.
  const char* redraw_left = "";
};
Editing editing;

const char* current_prompt(EditLine*) { return editing.shown_prompt; }

// What mbrtowc returns for bytes that make no character, and for the
// first bytes of one.
constexpr std::size_t NO_CHARACTER = static_cast<std::size_t>(-1);
constexpr std::size_t MORE_TO_COME = static_cast<std::size_t>(-2);

// After Ctrl-Z and fg the terminal is in the shell's mode, and the shell
// has written over the line: the editor's mode comes back, and the editor
// is given the keys that draw the line anew.
void take_terminal_again() {
  if (editing.editor_mode_known) ::tcsetattr(STDIN_FILENO, TCSANOW, &editing.editor_mode);
  editing.redraw_left = REDRAW_KEYS;
}

// The editor's source of characters: one key's bytes decoded in the user's
// character set (bytes that make no character are dropped, as the editor's
// own reader drops them, but not the byte that showed them to be none).
// An interrupt, or the interrupt character typed as a byte, fails this read
// and every later one of the line with EINTR.
int read_key(EditLine*, wchar_t* key) {
  if (!editing.editor_mode_known) {
    editing.editor_mode_known = ::tcgetattr(STDIN_FILENO, &editing.editor_mode) == 0;
  }
  std::mbstate_t state{};
  for (;;) {
    if (*editing.redraw_left != '\0' && !editing.line_interrupt) {
      *key = static_cast<unsigned char>(*editing.redraw_left++);
      return 1;
    }
    if (!editing.line_interrupt) {
      int signal = wait_for_key();
      if (signal == SIGCONT) {
        take_terminal_again();
        continue;
      }
      editing.line_interrupt = signal;
    }
    if (editing.line_interrupt) {
      errno = EINTR;
      return -1;
    }
    char byte;
    ssize_t n = ::read(typed_input(), &byte, 1);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return -1;
    }
    if (static_cast<unsigned char>(byte) == editing.interrupt_character) {
      editing.line_interrupt = SIGINT;
      continue;
    }
    std::size_t decoded = std::mbrtowc(key, &byte, 1, &state);
    if (decoded == NO_CHARACTER) {
      // The bytes before this one make no character; this one may begin
      // the next, as it does when a character was cut short.
      state = std::mbstate_t{};
      decoded = std::mbrtowc(key, &byte, 1, &state);
    }
    if (decoded == MORE_TO_COME) continue;
    if (decoded == NO_CHARACTER) {
      state = std::mbstate_t{};
      continue;
    }
    return 1;
  }
}

void recall_later(const char* line) {
  editing.edit.history(editing.past_lines, &editing.event, history_op::ENTER, line);
}

// Keeps a typed line for recall, without its line end; blank lines are
// not worth recalling, and lines too long to be read as one are not kept.
void remember(const char* line, std::size_t length) {
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
  if (length > longest_history_line() || std::strspn(line, " \t") >= length) return;
  std::memcpy(editing.kept_line, line, length);
  editing.kept_line[length] = '\0';
  recall_later(editing.kept_line);
  add_to_history_file(editing.kept_line);
}

// Reads lines until one is entered or the input ends; an interrupt drops
// what was typed, and the mode the editor was in, and prompts again. The
// editor writes through the C library's standard output, so what it has
// buffered goes before our own writes.
const char* read_new_line(std::size_t* length) {
  HeldInterrupts held;
  ModeForStops while_stopped;
  for (;;) {
    editing.line_interrupt = 0;
    editing.editor_mode_known = false;
    editing.redraw_left = "";
    int count = 0;
    const char* line = editing.edit.el_gets(editing.editor, &count);
    std::fflush(stdout);
    if (editing.line_interrupt) {
      show(echo_of(editing.line_interrupt));
      show("\r\n");
      continue;
    }
    if (!line || count <= 0) {
      show("\r\n");  // the shell's prompt then starts a line of its own
      return nullptr;
    }
    *length = static_cast<std::size_t>(count);
    remember(line, *length);
    return line;
  }
}

// The interrupt character, where the terminal has one.
void find_interrupt_character() {
  termios mode{};
  if (::tcgetattr(STDIN_FILENO, &mode) == 0 && mode.c_cc[VINTR] != _POSIX_VDISABLE) {
    editing.interrupt_character = mode.c_cc[VINTR];
  }
}

// The terminal's bytes are decoded in the user's character set, so that
// typed text edits as whole characters. Where that is plain ASCII (the C
// locale, or a locale that is not installed) UTF-8 is taken instead: in
// ASCII every other byte would be dropped.
void choose_character_set() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

}  // namespace

bool open_edited_input(std::uint32_t longest_line) {
  if (!libedit::load(&editing.edit)) return false;
  editing.past_lines = editing.edit.history_init();
  if (!editing.past_lines) return false;
  editing.editor = editing.edit.el_init("prolog_runtime", stdin, stdout, stderr);
  if (!editing.editor) return false;
  editing.kept_line = static_cast<char*>(std::malloc(longest_line + 1));
  if (!editing.kept_line) return false;
  choose_character_set();
  find_interrupt_character();
  editing.edit.history(editing.past_lines, &editing.event, history_op::SETSIZE, HISTORY_LINES);
  editing.edit.history(editing.past_lines, &editing.event, history_op::SETUNIQUE, 1);
  load_history(longest_line, recall_later);

  editing.edit.el_set(editing.editor, editor_op::EDITOR, "emacs");
  editing.edit.el_set(editing.editor, editor_op::SIGNAL, 1);  // redraw after Ctrl-Z and a resize
  editing.edit.el_set(editing.editor, editor_op::PROMPT, current_prompt);
  editing.edit.el_set(editing.editor, editor_op::GETCFN, read_key);
  editing.edit.el_set(editing.editor, editor_op::HIST, editing.edit.history, editing.past_lines);
  for (const auto& binding : KEY_BINDINGS) {
    editing.edit.el_set(editing.editor, editor_op::BIND, binding[0], binding[1], nullptr);
  }
  return true;
}

void read_edited_line(const char* prompt, void* buffer, std::uint32_t capacity,
                      std::uint32_t* got) {
  if (editing.rest_length > 0) {
    show(prompt);  // as a terminal's own line input would show it
  } else {
    editing.shown_prompt = prompt;
    editing.rest_of_line = read_new_line(&editing.rest_length);
    if (!editing.rest_of_line) editing.rest_length = 0;
  }
  std::size_t n = editing.rest_length < capacity ? editing.rest_length : capacity;
  if (n > 0) std::memcpy(buffer, editing.rest_of_line, n);
  editing.rest_of_line += n;
  editing.rest_length -= n;
  *got = static_cast<std::uint32_t>(n);
}

}  // namespace os::posix
