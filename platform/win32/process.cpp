// Process control on Windows.
#include "platform.h"

#include <windows.h>

namespace os {

void exit_process(std::uint32_t code) { ExitProcess(code); }

namespace {
DWORD WINAPI run_body(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return 0;
}
}  // namespace

// The main thread's stack is fixed in the executable's header, so deep work
// runs on a thread whose stack the caller sizes. Only the reservation is
// that large; pages are committed as the stack grows.
void run_on_stack(std::size_t bytes, void (*body)()) {
  HANDLE worker = CreateThread(nullptr, bytes, run_body,
                               reinterpret_cast<void*>(body),
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!worker) exit_process(2);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
}

}  // namespace os
