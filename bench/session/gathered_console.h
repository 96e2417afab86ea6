// An experimental console for prolog_runtime that gathers its output: the
// texts written between two reads are handed to the OS as one write,
// before the next read and at exit. Built only to measure what one write
// per piece of output costs a session (bench/compare.sh); its bytes are
// the real console's, only the number of write() calls differs.
#pragma once

namespace gathered_console {

// Hands every gathered byte to standard output.
void flush();

}  // namespace gathered_console
