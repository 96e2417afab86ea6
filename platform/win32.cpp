// The platform on Windows: kernel32's console handles, committed pages,
// a thread of the chosen stack size for the deep work, ExitProcess, and
// user32's wsprintfA for numbers.
// platform.h comes first: windows.h turns the STD_*_HANDLE names into macros.
#include "platform.h"

#include <windows.h>

#include "command_line.h"

namespace os {

namespace {

// A console program is started with a console (under wine as well, when
// its handles are pipes), so AllocConsole fails and leaves the standard
// handles alone: redirected ones stay the pipes or files they were.
void win32_prepare_console() { AllocConsole(); }

Handle win32_get_std_handle(std::int32_t which) {
  return reinterpret_cast<Handle>(GetStdHandle(static_cast<DWORD>(which)));
}

// Committed pages, which the system hands out zeroed.
void* win32_virtual_alloc(std::uint32_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

// MEM_RELEASE frees the whole reservation, so the size is not passed on.
void win32_virtual_free(void* block, std::uint32_t) {
  if (block) VirtualFree(block, 0, MEM_RELEASE);
}

// A byte-mode pipe carries bytes, not writes: a WriteFile of no bytes there
// reaches its reader only as a ReadFile that succeeds with 0 bytes, which
// readers take for the end of the output. A console, a file or a
// message-mode pipe takes it as the write it is.
bool is_byte_mode_pipe(HANDLE h) {
  DWORD flags = 0;
  return GetFileType(h) == FILE_TYPE_PIPE &&
         GetNamedPipeInfo(h, &flags, nullptr, nullptr, nullptr) &&
         !(flags & PIPE_TYPE_MESSAGE);
}

// An empty text is one WriteFile of 0 bytes, but on a byte-mode pipe.
// WriteFile on a pipe may take fewer bytes than asked; the rest is written
// again. Zero bytes taken means the reader is gone.
bool win32_write_file(Handle h, const void* data, std::uint32_t length,
                      std::uint32_t* written) {
  HANDLE handle = reinterpret_cast<HANDLE>(h);
  const char* bytes = static_cast<const char*>(data);
  std::uint32_t done = 0;
  if (length == 0 && !is_byte_mode_pipe(handle)) {
    DWORD n = 0;
    WriteFile(handle, bytes, 0, &n, nullptr);
  }
  while (done < length) {
    DWORD n = 0;
    if (!WriteFile(handle, bytes + done, length - done, &n, nullptr) || n == 0) {
      break;
    }
    done += n;
  }
  if (written) *written = done;
  return done == length;
}

// A pipe whose writer has closed reports ERROR_BROKEN_PIPE: that is the end
// of the input, not a failure.
bool win32_read_file(Handle h, void* buffer, std::uint32_t capacity,
                     std::uint32_t* got) {
  DWORD n = 0;
  BOOL ok = ReadFile(reinterpret_cast<HANDLE>(h), buffer, capacity, &n, nullptr);
  *got = ok ? n : 0;
  return ok || GetLastError() == ERROR_BROKEN_PIPE;
}

[[noreturn]] void win32_exit_process(std::uint32_t code) { ExitProcess(code); }

DWORD WINAPI run_body(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return 0;
}

// The main thread's stack is fixed in the executable's header, so deep work
// runs on a thread whose stack the caller sizes. Only the reservation is
// that large; pages are committed as the stack grows.
void win32_run_on_stack(std::size_t bytes, void (*body)()) {
  HANDLE worker = CreateThread(nullptr, bytes, run_body,
                               reinterpret_cast<void*>(body),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!worker) exit_process(2);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
}

constexpr Syscalls WIN32_SYSCALLS = {
    .prepare_console = win32_prepare_console,
    .get_std_handle = win32_get_std_handle,
    .virtual_alloc = win32_virtual_alloc,
    .virtual_free = win32_virtual_free,
    .write_file = win32_write_file,
    .read_file = win32_read_file,
    .exit_process = win32_exit_process,
    .run_on_stack = win32_run_on_stack,
};

}  // namespace

const Syscalls DEFAULT_SYSCALLS = WIN32_SYSCALLS;
Syscalls syscalls = WIN32_SYSCALLS;

// A GUI program has no standard handles unless its starter gave it some
// (redirected them); started from a console, it writes to that console.
void attach_parent_console() {
  constexpr DWORD WHICH[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  bool missing = false;
  for (DWORD which : WHICH) {
    HANDLE handle = GetStdHandle(which);
    missing = missing || handle == nullptr || handle == INVALID_HANDLE_VALUE;
  }
  if (!missing || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  HANDLE console = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  for (DWORD which : WHICH) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
      SetStdHandle(which, console);
    }
  }
}

// "%d" text of a 32-bit integer, by user32's wsprintfA itself.
int format_int(char* out, std::int32_t value) {
  return wsprintfA(out, "%d", value);
}

}  // namespace os
