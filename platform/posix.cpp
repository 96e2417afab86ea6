// The platform on POSIX systems: the standard file descriptors stand in for
// the console handles, anonymous mappings for VirtualAlloc, a thread of the
// chosen stack size for the deep work, and _exit for ExitProcess.
#include "platform.h"

#include "command_line.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace os {

namespace {

// There is no console to create. What matters here is that a closed reader
// on standard output must cost text, not the process, so SIGPIPE is ignored
// and the failed write is reported as EPIPE instead.
void posix_prepare_console() { std::signal(SIGPIPE, SIG_IGN); }

Handle posix_get_std_handle(std::int32_t which) {
  if (which == STD_INPUT_HANDLE) return STDIN_FILENO;
  if (which == STD_OUTPUT_HANDLE) return STDOUT_FILENO;
  if (which == STD_ERROR_HANDLE) return STDERR_FILENO;
  return -1;
}

// Private anonymous mappings come zeroed and committed, like VirtualAlloc
// with MEM_COMMIT | MEM_RESERVE.
void* posix_virtual_alloc(std::uint32_t bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void posix_virtual_free(void* block, std::uint32_t bytes) {
  if (block) ::munmap(block, bytes);
}

// An empty text is still one write() of 0 bytes, which a pipe or a
// terminal passes on as nothing (and which is not tried again when a
// signal interrupts it).
bool posix_write_file(Handle h, const void* data, std::uint32_t length,
                      std::uint32_t* written) {
  const char* bytes = static_cast<const char*>(data);
  std::uint32_t done = 0;
  do {
    ssize_t n = ::write(static_cast<int>(h), bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::uint32_t>(n);
  } while (done < length);
  if (written) *written = done;
  return done == length;
}

bool posix_read_file(Handle h, void* buffer, std::uint32_t capacity,
                     std::uint32_t* got) {
  ssize_t n;
  do {
    n = ::read(static_cast<int>(h), buffer, capacity);
  } while (n < 0 && errno == EINTR);
  *got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  return n >= 0;
}

// _exit, not exit: like ExitProcess it ends every thread at once, and the
// programs keep no buffers that would need flushing.
[[noreturn]] void posix_exit_process(std::uint32_t code) {
  ::_exit(static_cast<int>(code));
}

void* run_body(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return nullptr;
}

// The main thread's stack size is the user's setting, so deep work runs on
// a thread whose stack is sized by the caller; the main thread only waits,
// with every signal blocked, so that a caught signal (Ctrl-C) lands on the
// working thread and interrupts its read rather than the wait.
void posix_run_on_stack(std::size_t bytes, void (*body)()) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t worker;
  if (pthread_create(&worker, &attr, run_body,
                     reinterpret_cast<void*>(body)) != 0) {
    exit_process(2);
  }
  pthread_attr_destroy(&attr);
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pthread_join(worker, nullptr);
}

constexpr Syscalls POSIX_SYSCALLS = {
    .prepare_console = posix_prepare_console,
    .get_std_handle = posix_get_std_handle,
    .virtual_alloc = posix_virtual_alloc,
    .virtual_free = posix_virtual_free,
    .write_file = posix_write_file,
    .read_file = posix_read_file,
    .exit_process = posix_exit_process,
    .run_on_stack = posix_run_on_stack,
};

}  // namespace

const Syscalls DEFAULT_SYSCALLS = POSIX_SYSCALLS;
Syscalls syscalls = POSIX_SYSCALLS;

// Every POSIX program has its standard streams already.
void attach_parent_console() {}

}  // namespace os
