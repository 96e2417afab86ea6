// Line editing on a POSIX terminal through libedit: Emacs-style keys (the
// arrows, Home/End, Backspace, Delete, Ctrl-A/E/K/U/W), earlier lines
// recalled with Up and Down, and a history kept across runs in a file.
//
// The history file is $PROLOG_RUNTIME_HISTORY when that is set (set and
// empty: no file, the history lasts for the run only), otherwise
// ~/.prolog_runtime_history. It is rewritten after every line, so a run
// that ends through halt or a signal keeps what was typed, and it is
// readable by its owner only: typed queries may hold anything.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "posix_interrupts.h"
#include "terminal.h"

namespace os {

namespace {

// A few hundred lines: last week's queries are still there, and rewriting
// the whole file after each line stays cheap.
constexpr int HISTORY_LINES = 500;
constexpr const char* HISTORY_VARIABLE = "PROLOG_RUNTIME_HISTORY";
constexpr const char* HISTORY_FILE_NAME = ".prolog_runtime_history";

// Keys that terminals send for Home, End and Delete, and the two control
// keys whose libedit defaults differ from what shells have taught people
// (Ctrl-W deletes the word before the cursor, Ctrl-U the line before it).
constexpr const char* KEY_BINDINGS[][2] = {
    {"\033[H", "ed-move-to-beg"},       {"\033OH", "ed-move-to-beg"},
    {"\033[1~", "ed-move-to-beg"},      {"\033[7~", "ed-move-to-beg"},
    {"\033[F", "ed-move-to-end"},       {"\033OF", "ed-move-to-end"},
    {"\033[4~", "ed-move-to-end"},      {"\033[8~", "ed-move-to-end"},
    {"\033[3~", "ed-delete-next-char"}, {"^W", "ed-delete-prev-word"},
    {"^U", "vi-kill-line-prev"},
};

EditLine* editor = nullptr;
History* past_lines = nullptr;
HistEvent event;
std::string history_path;  // empty: the history is not kept in a file
const char* shown_prompt = "";

// What is left of a line longer than the caller's buffer; it lies in the
// editor's own line buffer, which stays until the next el_gets.
const char* rest_of_line = nullptr;
std::size_t rest_length = 0;

const char* current_prompt(EditLine*) { return shown_prompt; }

// The editor's source of characters: one key's bytes decoded in the user's
// character set (bytes that make no character are dropped, as the editor's
// own reader drops them). A Ctrl-C ends it with EINTR, which ends el_gets.
int read_key(EditLine*, wchar_t* key) {
  std::mbstate_t state{};
  for (;;) {
    if (!posix::wait_for_key()) {
      errno = EINTR;
      return -1;
    }
    char byte;
    ssize_t n = ::read(posix::typed_input(), &byte, 1);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return -1;
    }
    std::size_t decoded = std::mbrtowc(key, &byte, 1, &state);
    if (decoded == static_cast<std::size_t>(-2)) continue;  // more to come
    if (decoded == static_cast<std::size_t>(-1)) {
      state = std::mbstate_t{};
      continue;
    }
    return 1;
  }
}

std::string choose_history_path() {
  if (const char* chosen = std::getenv(HISTORY_VARIABLE)) return chosen;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return "";
  return std::string(home) + "/" + HISTORY_FILE_NAME;
}

void save_history() {
  if (history_path.empty()) return;
  int fd = ::open(history_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  S_IRUSR | S_IWUSR);
  if (fd < 0) return;
  ::fchmod(fd, S_IRUSR | S_IWUSR);  // also when the file was there before
  if (FILE* file = ::fdopen(fd, "w")) {
    history(past_lines, &event, H_SAVE_FP, file);
    std::fclose(file);
  } else {
    ::close(fd);
  }
}

// Keeps a typed line for recall, without its line end; blank lines are
// not worth recalling.
void remember(const char* line, std::size_t length) {
  std::string text(line, length);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  if (text.find_first_not_of(" \t") == std::string::npos) return;
  history(past_lines, &event, H_ENTER, text.c_str());
  save_history();
}

void show(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// Reads lines until one is entered or the input ends; a Ctrl-C drops what
// was typed and prompts again.
const char* read_new_line(std::size_t* length) {
  posix::HeldInterrupts held;
  int count = 0;
  const char* line;
  while (!(line = el_gets(editor, &count)) && count < 0 && errno == EINTR) {
    show("^C\r\n");
  }
  if (!line || count <= 0) {
    show("\r\n");  // the shell's prompt then starts a line of its own
    return nullptr;
  }
  *length = static_cast<std::size_t>(count);
  remember(line, *length);
  return line;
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

void open_line_editor() {
  choose_character_set();
  past_lines = history_init();
  history(past_lines, &event, H_SETSIZE, HISTORY_LINES);
  history(past_lines, &event, H_SETUNIQUE, 1);
  history_path = choose_history_path();
  if (!history_path.empty()) history(past_lines, &event, H_LOAD, history_path.c_str());

  editor = el_init("prolog_runtime", stdin, stdout, stderr);
  el_set(editor, EL_EDITOR, "emacs");
  el_set(editor, EL_SIGNAL, 1);  // redraw after Ctrl-Z and a resize
  el_set(editor, EL_PROMPT, current_prompt);
  el_set(editor, EL_GETCFN, read_key);
  el_set(editor, EL_HIST, history, past_lines);
  for (const auto& binding : KEY_BINDINGS) {
    el_set(editor, EL_BIND, binding[0], binding[1], nullptr);
  }
}

void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  if (rest_length > 0) {
    show(prompt);  // as a terminal's own line input would show it
  } else {
    shown_prompt = prompt;
    rest_of_line = read_new_line(&rest_length);
    if (!rest_of_line) rest_length = 0;
  }
  std::size_t n = rest_length < capacity ? rest_length : capacity;
  if (n > 0) std::memcpy(buffer, rest_of_line, n);
  rest_of_line += n;
  rest_length -= n;
  *got = static_cast<std::uint32_t>(n);
}

}  // namespace os
