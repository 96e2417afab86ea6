// The classes of the bytes of a query's text, as the reader reads them and
// the notes describe them: blanks, digits, letters and name bytes; bytes
// from 0x80 up are none of these.
#pragma once

namespace prolog {

// Exactly space, tab, carriage return and line feed.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_name_byte(char c) { return is_digit(c) || is_lower(c) || is_upper(c) || c == '_'; }
// A variable's name starts with a capital letter or "_".
inline bool starts_variable(char c) { return is_upper(c) || c == '_'; }

}  // namespace prolog
