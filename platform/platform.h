// The platform layer: the few operating-system services the three programs
// use, in the shape of the kernel32/user32 calls they were written against.
// Of the programs' code it is the only part that includes OS headers: the
// calls below in one file per platform (posix.cpp, win32.cpp, browser.cpp),
// the interactive terminal's in terminal/ (terminal.h). The rest of the
// programs includes only the C++ standard library and the project's own
// headers; the orvexqt5 library and the harnesses (tests, benchmarks,
// fuzzer) include what they need. The calls a test or a variant may
// replace go through one table, `syscalls`, whose entries start as the
// platform's own (DEFAULT_SYSCALLS); a variant overrides one entry at a
// time and may call the default from its own (variants/ holds the ones the
// tests use).
//
// Invariants:
//  1. Every call is made from one thread at a time, and entries are
//     replaced before the calls they serve are made, by an explicit call
//     (a variant's install(), from a test fixture or a program's main);
//     no static initializer touches the table.
//  2. The default write_file hands every byte to the OS before it returns
//     (a short write or an interrupted call is continued), so nothing is
//     buffered here.
//  3. exit_process never returns and runs no cleanup of the program's own;
//     an entry that returns is followed by the default. In a web page it
//     ends the work of run_on_stack instead of a process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

using Handle = std::intptr_t;

// The standard handles, numbered as GetStdHandle numbers them.
constexpr std::int32_t STD_INPUT_HANDLE = -10;
constexpr std::int32_t STD_OUTPUT_HANDLE = -11;
constexpr std::int32_t STD_ERROR_HANDLE = -12;

// The replaceable calls, described one by one below.
struct Syscalls {
  void (*prepare_console)();
  Handle (*get_std_handle)(std::int32_t which);
  void* (*virtual_alloc)(std::uint32_t bytes);
  void (*virtual_free)(void* block, std::uint32_t bytes);
  bool (*write_file)(Handle h, const void* data, std::uint32_t length,
                     std::uint32_t* written);
  bool (*read_file)(Handle h, void* buffer, std::uint32_t capacity,
                    std::uint32_t* got);
  void (*exit_process)(std::uint32_t code);
  void (*run_on_stack)(std::size_t bytes, void (*body)());
};

// The entries in use, and the platform's own.
extern Syscalls syscalls;
extern const Syscalls DEFAULT_SYSCALLS;

// Readies the standard streams for a program's reads and writes, called
// once before the first: Windows gives a process that has no console one,
// POSIX makes a write to a closed reader fail instead of ending the
// process. Nothing is reported: callers go on with the streams they have.
inline void prepare_console() { syscalls.prepare_console(); }

inline Handle get_std_handle(std::int32_t which) {
  return syscalls.get_std_handle(which);
}

// A zeroed, readable and writable block of `bytes`, or nullptr.
inline void* virtual_alloc(std::uint32_t bytes) {
  return syscalls.virtual_alloc(bytes);
}
inline void virtual_free(void* block, std::uint32_t bytes) {
  syscalls.virtual_free(block, bytes);
}

// Writes all `length` bytes; false when the stream refused them.
// `written` receives the count actually delivered.
inline bool write_file(Handle h, const void* data, std::uint32_t length,
                       std::uint32_t* written) {
  return syscalls.write_file(h, data, length, written);
}

// One read of at most `capacity` bytes; `got` is 0 at end of input or on
// failure.
inline bool read_file(Handle h, void* buffer, std::uint32_t capacity,
                      std::uint32_t* got) {
  return syscalls.read_file(h, buffer, capacity, got);
}

[[noreturn]] void exit_process(std::uint32_t code);

// Runs `body` to its end on a fresh stack of `bytes`, reserved now, and
// returns afterwards. The caller's thread waits; only one runs at a time.
inline void run_on_stack(std::size_t bytes, void (*body)()) {
  syscalls.run_on_stack(bytes, body);
}

// The decimal text of `value` as "%d" prints it, NUL-terminated. Not
// replaceable: it is computation, not a service of the system.
// REQUIRES: `out` holds at least INT_TEXT_SIZE bytes. Returns the length.
constexpr std::size_t INT_TEXT_SIZE = 12;  // "-2147483648" and a NUL
int format_int(char* out, std::int32_t value);

}  // namespace os
