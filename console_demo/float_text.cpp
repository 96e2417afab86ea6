// _gcvt-style text of a double. std::to_chars does the rounding, which is
// exact for every double; this file only lays its digits out.
#include "float_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace demo {

namespace {

// A finite value rounded to its significant digits:
// ±d[0].d[1]...d[count-1] times ten to the `exponent`.
struct RoundedDecimal {
  bool negative = false;
  char digits[FLOAT_TEXT_MAX_DIGITS] = {};  // no trailing zeros but d[0]
  int count = 0;
  int exponent = 0;
};

// Reads the scientific text of to_chars, "-d.ddde-XX", into its parts.
RoundedDecimal round_to_digits(double value, int digits) {
  // "-d.ddde-308" has the parts of our longest text, with no NUL after it.
  char text[FLOAT_TEXT_SIZE];
  const char* end = std::to_chars(text, text + sizeof text, value,
                                  std::chars_format::scientific, digits - 1)
                        .ptr;
  RoundedDecimal rounded;
  const char* p = text;
  rounded.negative = *p == '-';
  if (rounded.negative) ++p;
  for (; *p != 'e'; ++p) {
    if (*p != '.') rounded.digits[rounded.count++] = *p;
  }
  ++p;
  if (*p == '+') ++p;  // from_chars takes a minus sign only
  std::from_chars(p, end, rounded.exponent);
  while (rounded.count > 1 && rounded.digits[rounded.count - 1] == '0') {
    --rounded.count;
  }
  return rounded;
}

// "0.ddd" for an exponent of -1, else the whole part padded with zeros to
// the point, then the rest: "123.456", "1000.".
char* put_fixed(const RoundedDecimal& rounded, char* out) {
  const char* digits = rounded.digits;
  const char* end = digits + rounded.count;
  if (rounded.exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    return std::copy(digits, end, out);
  }
  int whole = rounded.exponent + 1;
  int whole_digits = std::min(whole, rounded.count);
  out = std::copy(digits, digits + whole_digits, out);
  out = std::fill_n(out, whole - whole_digits, '0');
  *out++ = '.';
  return std::copy(digits + whole_digits, end, out);
}

// "d.ddde+XXX": the exponent always has a sign and three digits, which
// hold every double's exponent (at most 308 either way).
char* put_exponent_form(const RoundedDecimal& rounded, char* out) {
  *out++ = rounded.digits[0];
  *out++ = '.';
  out = std::copy(rounded.digits + 1, rounded.digits + rounded.count, out);
  *out++ = 'e';
  *out++ = rounded.exponent < 0 ? '-' : '+';
  int magnitude = std::abs(rounded.exponent);
  *out++ = static_cast<char>('0' + magnitude / 100);
  *out++ = static_cast<char>('0' + magnitude / 10 % 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// The classic runtime names a non-finite value by its bit pattern: the
// default NaN of an invalid x87/SSE operation (sign set, quiet, no payload)
// is "indefinite"; other NaNs are quiet or signalling by their top
// fraction bit.
const char* non_finite_token(double value) {
  constexpr std::uint64_t QUIET_BIT = std::uint64_t{1} << 51;
  constexpr std::uint64_t INDEFINITE = 0xFFF8'0000'0000'0000;
  if (std::isinf(value)) return "1.#INF";
  std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  if (bits == INDEFINITE) return "1.#IND";
  return (bits & QUIET_BIT) != 0 ? "1.#QNAN" : "1.#SNAN";
}

}  // namespace

char* format_gcvt(double value, int digits, char* buffer) {
  digits = std::clamp(digits, 1, FLOAT_TEXT_MAX_DIGITS);
  char* out = buffer;
  if (!std::isfinite(value)) {
    if (std::signbit(value)) *out++ = '-';
    const char* token = non_finite_token(value);
    out = std::copy(token, token + std::strlen(token), out);
  } else {
    RoundedDecimal rounded = round_to_digits(value, digits);
    if (rounded.negative) *out++ = '-';
    bool fixed = rounded.exponent >= -1 && rounded.exponent <= digits - 1;
    out = fixed ? put_fixed(rounded, out) : put_exponent_form(rounded, out);
  }
  *out = '\0';
  return buffer;
}

}  // namespace demo
