/*
 * Builds a message in a Note's fixed buffer for the host's note writer. Text goes in raw, as a
 * number, or shown, with blanks as spaces, control bytes as '?', and "..." after SHOWN_CHARACTERS
 * characters. add_pointer shows a line with a caret under a column, counting UTF-8 characters
 * rather than bytes. Bytes past the buffer's end are dropped.
 */
#include "note_text.h"

#include <cstring>

#include "platform.h"
#include "runtime.h"
#include "text_bytes.h"

namespace prolog {

namespace {

// UTF-8: every byte but a continuation byte starts a character.
inline bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The pointer's stretch starts this many characters before the column, so
// that what led up to it shows too.
constexpr std::uint32_t CHARACTERS_BEFORE_POINTER = 40;
constexpr const char* POINTER_INDENT = "  ";
constexpr const char* LEFT_OUT = "...";
constexpr const char* UNDER_LEFT_OUT = "   ";

}  // namespace

// Counts character starts among the first `offset` bytes, stopping at a NUL; for "aé b", where é
// is two bytes, offset 3 gives column 3.
std::int32_t column_of(const char* line, std::uint32_t offset) {
  std::int32_t column = 1;
  for (std::uint32_t i = 0; i < offset && line[i] != '\0'; ++i) column += starts_character(line[i]);
  return column;
}

void Note::add(const char* text) { add_bytes(text, static_cast<std::uint32_t>(std::strlen(text))); }

void Note::add_number(std::int32_t value) {
  char digits[os::INT_TEXT_SIZE];
  add_bytes(digits, static_cast<std::uint32_t>(os::format_int(digits, value)));
}

void Note::add_shown_byte(char c) {
  if (is_blank(c)) c = ' ';
  if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  add_bytes(&c, 1);
}

void Note::add_shown(const char* text, std::uint32_t length) {
  std::uint32_t characters = 0;
  for (std::uint32_t i = 0; i < length; ++i) {
    // The cut falls where the character past the limit starts, so no multibyte character is split.
    if (starts_character(text[i]) && ++characters > SHOWN_CHARACTERS) {
      add(LEFT_OUT);
      return;
    }
    add_shown_byte(text[i]);
  }
}

void Note::add_pointer(const char* line, std::uint32_t offset) {
  const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(line));
  if (offset > length) offset = length;
  const std::uint32_t before = static_cast<std::uint32_t>(column_of(line, offset)) - 1;
  // With 50 characters before the column, skipped is 10, and the loop stops at the byte that
  // starts the eleventh character.
  std::uint32_t skipped = before > CHARACTERS_BEFORE_POINTER ? before - CHARACTERS_BEFORE_POINTER : 0;
  std::uint32_t from = 0;
  for (std::uint32_t characters = 0; from < length; ++from) {
    if (starts_character(line[from]) && characters++ == skipped) break;
  }
  add("\n");
  add(POINTER_INDENT);
  if (skipped > 0) add(LEFT_OUT);
  add_shown(line + from, length - from);
  add("\n");
  add(POINTER_INDENT);
  if (skipped > 0) add(UNDER_LEFT_OUT);
  // One space for each character shown before the column, after the blank that stands under the
  // left-out mark.
  for (std::uint32_t k = skipped; k < before; ++k) add(" ");
  add("^");
}

void Note::write() const {
  runtime.host.note_writer(text_, length_, runtime.console.output_mid_line);
}

void Note::add_bytes(const char* bytes, std::uint32_t count) {
  // The room left is never negative, since length_ never passes NOTE_BYTES.
  if (count > NOTE_BYTES - length_) count = NOTE_BYTES - length_;
  std::memcpy(text_ + length_, bytes, count);
  length_ += count;
}

}  // namespace prolog
