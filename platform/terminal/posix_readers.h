// The two readers of a POSIX terminal's lines: libedit's editor where the
// library can be loaded (posix_line_editor.cpp), otherwise the terminal's
// own line input (posix_plain.cpp). Each reads as read_terminal_line in
// terminal.h describes; posix_terminal.cpp chooses between them.
#pragma once

#include <cstdint>

namespace os::posix {

// Loads libedit and starts its editor, with the history loaded; false,
// with nothing started, when libedit cannot be loaded.
// REQUIRES: standard input is a terminal.
bool open_edited_input(std::uint32_t longest_line);
void read_edited_line(const char* prompt, void* buffer, std::uint32_t capacity,
                      std::uint32_t* got);

void read_plain_line(const char* prompt, void* buffer, std::uint32_t capacity,
                     std::uint32_t* got);

// Writes `text` to the standard output through the platform's write.
void show(const char* text);
void show_bytes(const char* bytes, std::uint32_t length);

}  // namespace os::posix
