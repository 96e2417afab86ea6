// The experimental console that gathers prolog_runtime's output into one
// write per read (gathered_console.cpp).
#pragma once

namespace gathered_console {

// Replaces the write, read and exit entries of the platform's table.
// REQUIRES: called before the program writes anything.
void install();

}  // namespace gathered_console
