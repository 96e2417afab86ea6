// The console on Windows: it edits typed lines and recalls them itself, so
// only Ctrl-C needs handling here: it stops the running query, not the
// process. terminal.h (and so platform.h) comes first: windows.h turns the
// STD_*_HANDLE names into macros.
//
// A Ctrl-C typed while the console reads a line reaches the program twice:
// the read ends with nothing read and ERROR_OPERATION_ABORTED, and the
// console calls the handler on a thread of its own, which may run before
// that read returns or any time after, even once the next query runs. The
// two are paired under one lock, whichever comes second taking the Ctrl-C
// back from the first, so a Ctrl-C at the prompt never stops the query
// typed after it, however late its handler runs. Nothing in this program
// cancels a console read, so every read ended that way has its handler
// call. (Untested here: wine without a console delivers no Ctrl-C.)
#include "terminal.h"

#include <windows.h>

namespace os {

namespace {

// What catching Ctrl-C keeps for the run: the flag it sets, and how the
// console's handler calls, which come on a thread of their own, are paired
// with the reads they end.
struct Interrupts {
  volatile std::sig_atomic_t* flag = nullptr;
  SRWLOCK pairing = SRWLOCK_INIT;
  // Handler calls since the read began that set the flag and whose read,
  // if one was ended, has not yet returned.
  int unpaired_calls = 0;
  // Reads ended by a Ctrl-C whose handler call has not come yet.
  int unpaired_reads = 0;
};
Interrupts caught;

// Ctrl-Break and closing the window keep their usual effect.
BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  AcquireSRWLockExclusive(&caught.pairing);
  if (caught.unpaired_reads > 0) {
    --caught.unpaired_reads;  // that read has already dropped its line
  } else {
    ++caught.unpaired_calls;
    *caught.flag = 1;
  }
  ReleaseSRWLockExclusive(&caught.pairing);
  return TRUE;
}

// A read ended by Ctrl-C: takes back the flag its handler call set, or
// leaves word for the call still to come.
void pair_interrupted_read() {
  AcquireSRWLockExclusive(&caught.pairing);
  if (caught.unpaired_calls > 0) {
    --caught.unpaired_calls;
    *caught.flag = 0;
  } else {
    ++caught.unpaired_reads;
  }
  ReleaseSRWLockExclusive(&caught.pairing);
}

// A Ctrl-C handled before the read began was the query's, and was dealt
// with there.
void begin_read() {
  AcquireSRWLockExclusive(&caught.pairing);
  caught.unpaired_calls = 0;
  ReleaseSRWLockExclusive(&caught.pairing);
}

void show(const char* text) {
  std::uint32_t written;
  write_file(get_std_handle(STD_OUTPUT_HANDLE), text,
             static_cast<std::uint32_t>(lstrlenA(text)), &written);
}

}  // namespace

bool is_terminal(Handle input) {
  DWORD mode;
  return GetConsoleMode(reinterpret_cast<HANDLE>(input), &mode) != 0;
}

void catch_interrupts(volatile std::sig_atomic_t* interrupted) {
  caught.flag = interrupted;
  SetConsoleCtrlHandler(note_interrupt, TRUE);
}

void open_line_editor(std::uint32_t) {}

// Notes share the console with the answers.
void show_note(const char* text, std::uint32_t length, bool output_mid_line) {
  Handle errors = reinterpret_cast<Handle>(GetStdHandle(STD_ERROR_HANDLE));
  std::uint32_t written;
  if (output_mid_line) write_file(errors, "\r\n", 2, &written);
  write_file(errors, text, length, &written);
  write_file(errors, "\r\n", 2, &written);
}

void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  begin_read();
  show(prompt);
  for (;;) {
    DWORD n = 0;
    SetLastError(ERROR_SUCCESS);
    BOOL ok = ReadFile(input, buffer, capacity, &n, nullptr);
    if (n != 0 || GetLastError() != ERROR_OPERATION_ABORTED) {
      *got = ok ? n : 0;
      return;
    }
    pair_interrupted_read();
    show("\r\n");
    show(prompt);
  }
}

}  // namespace os
