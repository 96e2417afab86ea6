// The program's entry: everything prolog_runtime's main does, as one call,
// so that a build of the program on a replaced platform (a main of its own
// that installs the replacement first) runs exactly the same program.
#pragma once

namespace prolog {

// Sets the runtime up, gives a person typing at a terminal line editing,
// Ctrl-C and notes on the standard error, and proves the built-in query
// `main` (the banner, then the interactive loop) on a stack sized for the
// solver. The process ends there, through os::exit_process.
void run_program();

}  // namespace prolog
