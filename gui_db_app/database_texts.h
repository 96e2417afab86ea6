// The texts gui_db_app gives its database, each kept in a typed value record
// of its own; the library receives the address and length read from it.
//
// Invariants:
//  1. The path "." has no terminator of its own: it is the first byte of
//     ".DATA", so the database name "DATA" lies directly after it.
//  2. An empty text is the address of a zero byte with length 0, never null.
#pragma once

#include <cstdint>

namespace gui_db_app {

// Type code of a text value.
constexpr std::int32_t TEXT_VALUE = 2;

struct TypedValue {
  std::int32_t type;
  const char* address;
  std::int32_t length;  // in bytes, no terminator counted
};

inline constexpr char PATH_THEN_NAME[] = ".DATA";
inline constexpr char EMPTY_TEXT[] = "";

inline constexpr TypedValue DATABASE_PATH{TEXT_VALUE, PATH_THEN_NAME, 1};
inline constexpr TypedValue DATABASE_NAME{TEXT_VALUE, PATH_THEN_NAME + 1, 4};
inline constexpr TypedValue USER_NAME{TEXT_VALUE, EMPTY_TEXT, 0};
inline constexpr TypedValue PASSWORD{TEXT_VALUE, EMPTY_TEXT, 0};
inline constexpr TypedValue ALIAS{TEXT_VALUE, EMPTY_TEXT, 0};

// Every record is passed as an address and a length, which only a text
// value has.
static_assert(DATABASE_PATH.type == TEXT_VALUE && DATABASE_NAME.type == TEXT_VALUE &&
              USER_NAME.type == TEXT_VALUE && PASSWORD.type == TEXT_VALUE &&
              ALIAS.type == TEXT_VALUE);

}  // namespace gui_db_app
