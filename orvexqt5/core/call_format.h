// How every build of orvexqt5 writes a call it receives: one line, the same
// in the recording library's log and in the debug pane (and report) of the
// libraries with a window, so a test of one build's lines holds for all.
//
//   function(arguments)            a call whose result the program ignores
//   function(arguments) -> result  a call whose result the program uses
//
// Numbers are decimal. A database text is written as its bytes in quotes
// (quoted_text) and its length; a password by its length only, never by
// its bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace orvex {

// "function(a, b, ...)"; each function passes its own name, __func__.
std::string call_line(const char* function,
                      std::initializer_list<std::string> arguments = {});

// "line -> result".
std::string with_result(const std::string& line, std::int64_t result);

// `length` bytes at `address` in double quotes: printable ASCII as it is,
// `"` and `\` escaped with `\`, every other byte as \xNN. A null address is
// written as null and a negative length as <length N>, neither read.
std::string quoted_text(const char* address, std::int32_t length);

// A database text setter: "function(database, "text", length)".
std::string text_call(const char* function, std::uint32_t database,
                      const char* address, std::int32_t length);

// The password setter: "function(database, <N bytes>, N)".
std::string password_call(const char* function, std::uint32_t database,
                          const char* address, std::int32_t length);

}  // namespace orvex
