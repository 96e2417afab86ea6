// The platform as the fuzz entry runs the runtime on it: every input is
// answered in-process, so the entries of the platform's table that would
// end the process, read the input, map memory or start a thread are
// replaced (fuzz_platform.cpp).
#pragma once

#include <cstdint>

namespace fuzz::platform {

// Hands the next read of the input into `into` (at most `capacity`
// bytes) and returns its length; 0 once the input has ended.
using Reader = std::uint32_t (*)(char* into, std::uint32_t capacity);

// Replaces the entries; the console's reads come from `reader`, or with
// none the input is always at its end. REQUIRES: called once, before
// setup_runtime.
void install(Reader reader = nullptr);

// A terminal's line reader (runtime.h's TerminalReader) over the same
// reads: the prompt is shown as the console shows any text.
void read_terminal_line(const char* prompt, void* buffer, std::uint32_t capacity,
                        std::uint32_t* got);

// A note writer (runtime.h's NoteWriter): the note goes where the
// console's output goes.
void write_note(const char* text, std::uint32_t length, bool output_mid_line);

}  // namespace fuzz::platform
