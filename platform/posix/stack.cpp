// Running work on a stack of a chosen size, on POSIX.
#include "platform.h"

#include <pthread.h>

namespace os {

namespace {
void* run_body(void* body) {
  reinterpret_cast<void (*)()>(body)();
  return nullptr;
}
}  // namespace

// The main thread's stack size is the user's setting, so deep work runs on
// a thread whose stack is sized by the caller; the main thread only waits.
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
