// One note for the person at a terminal (notes.h), put together piece by
// piece on the stack and handed whole to the note writer.
//
// Invariants:
//  1. A note starts with NOTE_PREFIX and takes at most NOTE_BYTES bytes:
//     what does not fit is left out, and nothing is written past the end.
//  2. Text that comes from the query is shown as a terminal can show it on
//     one line: blanks as spaces, other control bytes as "?".
//  3. Columns count characters (UTF-8), from 1 at the start of the line.
#pragma once

#include <cstdint>

namespace prolog {

constexpr const char* NOTE_PREFIX = "prolog_runtime: ";

// Characters of query text a note shows: enough to recognise it, and a
// note's line stays within a wide terminal.
constexpr std::uint32_t SHOWN_CHARACTERS = 60;

// The words of three lines, two of them a stretch of at most
// SHOWN_CHARACTERS characters of 4 bytes at most each.
constexpr std::uint32_t NOTE_BYTES = 1024;

// The column of the byte at `offset` of `line`.
std::int32_t column_of(const char* line, std::uint32_t offset);

class Note {
 public:
  Note() { add(NOTE_PREFIX); }

  void add(const char* text);
  void add_number(std::int32_t value);
  // At most SHOWN_CHARACTERS characters of `text`, then "..." for the rest.
  void add_shown(const char* text, std::uint32_t length);
  // Two more lines: the stretch of `line` around the byte at `offset`, and
  // a "^" under that byte's character.
  void add_pointer(const char* line, std::uint32_t offset);
  void write() const;

 private:
  void add_bytes(const char* bytes, std::uint32_t count);
  void add_shown_byte(char c);

  char text_[NOTE_BYTES];
  std::uint32_t length_ = 0;
};

}  // namespace prolog
