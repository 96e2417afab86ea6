// Process control for the gathered console: as platform/posix/process.cpp,
// except that the exit first hands over the gathered output.
#include <pthread.h>
#include <unistd.h>

#include "gathered_console.h"
#include "platform.h"

namespace os {

void exit_process(std::uint32_t code) {
  gathered_console::flush();
  ::_exit(static_cast<int>(code));
}

namespace {
void* run_body(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return nullptr;
}
}  // namespace

void run_on_stack(std::size_t bytes, void (*body)()) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t worker;
  if (pthread_create(&worker, &attr, run_body,
                     reinterpret_cast<void*>(body)) != 0) {
    exit_process(2);
  }
  pthread_attr_destroy(&attr);
  pthread_join(worker, nullptr);
}

}  // namespace os
