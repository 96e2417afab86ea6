// The platform layer: the few operating-system services the three programs
// use, in the shape of the kernel32/user32 calls they were written against.
// It is the only code that includes OS headers; each platform has one
// implementation (posix/, win32/), and tests link a replacement (fake/).
//
// Invariants:
//  1. Every call is made from one thread at a time.
//  2. write_file hands every byte to the OS before it returns (a short write
//     or an interrupted call is continued), so nothing is buffered here.
//  3. exit_process never returns and runs no cleanup of the program's own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

using Handle = std::intptr_t;

// The standard handles, numbered as GetStdHandle numbers them.
constexpr std::int32_t STD_INPUT_HANDLE = -10;
constexpr std::int32_t STD_OUTPUT_HANDLE = -11;

// Gives the process a console if it has none; the result is not reported
// because callers go on with whatever console they have.
void alloc_console();

Handle get_std_handle(std::int32_t which);

// A zeroed, readable and writable block of `bytes`, or nullptr.
void* virtual_alloc(std::uint32_t bytes);
void virtual_free(void* block, std::uint32_t bytes);

// Writes all `length` bytes; false when the stream refused them.
// `written` receives the count actually delivered.
bool write_file(Handle h, const void* data, std::uint32_t length,
                std::uint32_t* written);

// One read of at most `capacity` bytes; `got` is 0 at end of input or on
// failure.
bool read_file(Handle h, void* buffer, std::uint32_t capacity,
               std::uint32_t* got);

[[noreturn]] void exit_process(std::uint32_t code);

// Runs `body` to its end on a fresh stack of `bytes`, reserved now, and
// returns afterwards. The caller's thread waits; only one runs at a time.
void run_on_stack(std::size_t bytes, void (*body)());

// The decimal text of `value` as "%d" prints it, NUL-terminated.
// REQUIRES: `out` holds at least INT_TEXT_SIZE bytes. Returns the length.
constexpr std::size_t INT_TEXT_SIZE = 12;  // "-2147483648" and a NUL
int format_int(char* out, std::int32_t value);

}  // namespace os
