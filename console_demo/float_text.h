// Decimal text of a double, laid out the way the C runtime's _gcvt lays it
// out, so that numbers print byte for byte as on the programs' home system.
//
// The text, for `digits` significant digits:
//  1. The value is rounded once, from its exact binary value, to `digits`
//     significant digits (an exact tie rounds to even). Its decimal
//     exponent E is taken after that rounding.
//  2. When -1 <= E <= digits-1 the text is fixed: "123.456", "0.5". Else it
//     is "d.ddde+XXX": a signed exponent of three digits, "1.e+015".
//  3. Trailing zeros after the point are dropped but the point stays, so a
//     whole number ends in a point: "6.", "0.", "-0.".
//  4. Infinities and NaNs print as the classic runtime's tokens: "1.#INF",
//     "1.#QNAN", "1.#SNAN", and "-1.#IND" for the NaN the FPU makes of an
//     invalid operation; each with "-" when the sign bit is set.
#pragma once

#include <cstddef>

namespace demo {

// 17 significant digits tell every double apart; more would only print
// more of its binary expansion.
constexpr int FLOAT_TEXT_MAX_DIGITS = 17;

// The longest text, "-1.2345678901234567e-308": sign, digits, point,
// "e-308" and the terminating NUL.
constexpr std::size_t FLOAT_TEXT_SIZE = FLOAT_TEXT_MAX_DIGITS + 8;

// Writes the NUL-terminated text of `value` to `buffer` and returns
// `buffer`. `digits` outside 1..FLOAT_TEXT_MAX_DIGITS is taken as the
// nearest bound, so the text always fits.
// REQUIRES: `buffer` holds FLOAT_TEXT_SIZE bytes.
char* format_gcvt(double value, int digits, char* buffer);

}  // namespace demo
