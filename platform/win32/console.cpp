// Console streams on Windows: the standard handles as kernel32 gives them.
// platform.h comes first: windows.h turns the STD_*_HANDLE names into macros.
#include "platform.h"

#include <windows.h>

namespace os {

// A console program is started with a console (under wine as well, when
// its handles are pipes), so AllocConsole fails and leaves the standard
// handles alone: redirected ones stay the pipes or files they were.
void alloc_console() { AllocConsole(); }

Handle get_std_handle(std::int32_t which) {
  return reinterpret_cast<Handle>(GetStdHandle(static_cast<DWORD>(which)));
}

// WriteFile on a pipe may take fewer bytes than asked; the rest is written
// again. Zero bytes taken means the reader is gone.
bool write_file(Handle h, const void* data, std::uint32_t length,
                std::uint32_t* written) {
  const char* bytes = static_cast<const char*>(data);
  std::uint32_t done = 0;
  while (done < length) {
    DWORD n = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(h), bytes + done, length - done, &n,
                   nullptr) ||
        n == 0) {
      break;
    }
    done += n;
  }
  if (written) *written = done;
  return done == length;
}

// A pipe whose writer has closed reports ERROR_BROKEN_PIPE: that is the end
// of the input, not a failure.
bool read_file(Handle h, void* buffer, std::uint32_t capacity,
               std::uint32_t* got) {
  DWORD n = 0;
  BOOL ok = ReadFile(reinterpret_cast<HANDLE>(h), buffer, capacity, &n, nullptr);
  *got = ok ? n : 0;
  return ok || GetLastError() == ERROR_BROKEN_PIPE;
}

}  // namespace os
