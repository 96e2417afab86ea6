// The console on Windows: it edits typed lines and recalls them itself, so
// only Ctrl-C needs handling here: it stops the running query, not the
// process. terminal.h (and so platform.h) comes first: windows.h turns the
// STD_*_HANDLE names into macros.
#include "terminal.h"

#include <windows.h>

namespace os {

namespace {

volatile std::sig_atomic_t* interrupt_flag = nullptr;

// The console calls this on a thread of its own; Ctrl-Break and closing
// the window keep their usual effect.
BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  *interrupt_flag = 1;
  return TRUE;
}

void show(const char* text) {
  std::uint32_t written;
  write_file(get_std_handle(STD_OUTPUT_HANDLE), text,
             static_cast<std::uint32_t>(lstrlenA(text)), &written);
}

// A Ctrl-C while the console reads a line ends the read with nothing read
// and ERROR_OPERATION_ABORTED; the handler's thread may run a little later.
// It is waited for (briefly), so that its flag cannot fall on the next query.
bool read_was_interrupted(DWORD got) {
  if (got != 0 || GetLastError() != ERROR_OPERATION_ABORTED) return false;
  for (int waited = 0; waited < 100 && !*interrupt_flag; ++waited) Sleep(1);
  *interrupt_flag = 0;
  return true;
}

}  // namespace

bool is_terminal(Handle input) {
  DWORD mode;
  return GetConsoleMode(reinterpret_cast<HANDLE>(input), &mode) != 0;
}

void catch_interrupts(volatile std::sig_atomic_t* interrupted) {
  interrupt_flag = interrupted;
  SetConsoleCtrlHandler(note_interrupt, TRUE);
}

void open_line_editor(std::uint32_t) {}

void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD n = 0;
  show(prompt);
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    BOOL ok = ReadFile(input, buffer, capacity, &n, nullptr);
    if (!read_was_interrupted(n)) {
      *got = ok ? n : 0;
      return;
    }
    show("\r\n");
    show(prompt);
  }
}

}  // namespace os
