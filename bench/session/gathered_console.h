// The experimental console that gathers prolog_runtime's output into one
// write per read (gathered_console.cpp).
#pragma once

namespace bench::gathered_console {

// Replaces the write, read and exit entries of the platform's table.
// REQUIRES: called before the program writes anything.
void install();

}  // namespace bench::gathered_console
