/*
 * Builds the one-line texts that record each call: call_line joins a name and its argument texts,
 * with_result appends the result, and quoted_text, text_call and password_call turn a database
 * text into an argument. unreadable first decides whether a text may be read at all, so bytes are
 * never read at a null address or with a negative length.
 */
#include "call_format.h"

#include <cstdio>

namespace orvex {

namespace {

// What stands for a text the formatter must not read. Texts are built by
// appending: GCC 12 at -O3 takes the inlined insert at the front that a
// literal + std::to_string makes for an overlapping copy (-Wrestrict).
bool unreadable(const char* address, std::int32_t length, std::string* shown) {
  if (address == nullptr) {
    *shown = "null";
  } else if (length < 0) {
    *shown = std::string("<length ").append(std::to_string(length)).append(">");
  } else {
    // Only a non-null address with a length of 0 or more is read; `shown` is then left untouched.
    return false;
  }
  return true;
}

}  // namespace

std::string call_line(const char* function,
                      std::initializer_list<std::string> arguments) {
  std::string line = std::string(function) + "(";
  const char* separator = "";
  for (const std::string& argument : arguments) {
    // The separator is empty before the first argument, so {"1", "2"} gives "f(1, 2)" and no
    // arguments give "f()".
    line += separator + argument;
    separator = ", ";
  }
  return line + ")";
}

std::string with_result(const std::string& line, std::int64_t result) {
  return line + " -> " + std::to_string(result);
}

std::string quoted_text(const char* address, std::int32_t length) {
  std::string shown;
  if (unreadable(address, length, &shown)) return shown;
  std::string text(1, '"');
  for (std::int32_t i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(address[i]);
    if (byte == '"' || byte == '\\') {
      text += '\\';
      text += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += static_cast<char>(byte);
    } else {
      // Room for a backslash, x, two hex digits and the terminating zero: byte 10 becomes \x0a.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      text += escape;
    }
  }
  return text + "\"";
}

std::string text_call(const char* function, std::uint32_t database,
                      const char* address, std::int32_t length) {
  return call_line(function, {std::to_string(database),
                              quoted_text(address, length),
                              std::to_string(length)});
}

std::string password_call(const char* function, std::uint32_t database,
                          const char* address, std::int32_t length) {
  std::string shown;
  if (!unreadable(address, length, &shown)) {
    // A length of 3 gives "<3 bytes>"; only the unreadable cases keep their null or <length N>
    // text.
    shown = std::string("<").append(std::to_string(length)).append(" bytes>");
  }
  return call_line(function, {std::to_string(database), shown,
                              std::to_string(length)});
}

}  // namespace orvex
