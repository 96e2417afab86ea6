// How a harness that runs a program's code in-process catches an exit: the
// one way for every native harness (the unit tests, the fuzzer). run()
// marks a landing with setjmp and runs the work; land() goes back to the
// nearest landing with longjmp, dropping the frames between. A harness
// lands from what it puts in the way of an exit: a capacity's exhausted
// handler, or the platform's exit_process entry.
//
// The runtime is built without exceptions, so no C++ exception may pass
// through its frames; a jump needs nothing of them. The web page has its
// own landing in the platform (browser.cpp): there an exit must also leave
// the JavaScript frames between the page's call and the module.
//
// Invariants:
//  1. land() goes to the landing of the innermost run() still running;
//     with none it writes why to standard error and aborts (a fault of the
//     harness, never of the program under test).
//  2. Nothing between run() and land() holds an object with a destructor:
//     the runtime keeps none on its stack, and the work given to run() must
//     keep none either (they would be skipped, not destroyed).
#pragma once

#include <type_traits>

namespace os::exit_landing {

// Runs work(context); true when it returned, false when it landed.
bool run(void (*work)(void* context), void* context);

// The same for anything callable with no arguments.
template <typename Work>
bool run(Work&& work) {
  using Callable = std::remove_reference_t<Work>;
  return run([](void* context) { (*static_cast<Callable*>(context))(); },
             const_cast<void*>(static_cast<const void*>(&work)));
}

// Leaves for the innermost landing (invariant 1).
[[noreturn]] void land();

}  // namespace os::exit_landing
