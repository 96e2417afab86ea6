#include "float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

struct FormatRow {
  int line;
  double value;
  int digits;
  const char* expected;
};

std::string format(double value, int digits) {
  char buffer[demo::FLOAT_TEXT_SIZE];
  return demo::format_gcvt(value, digits, buffer);
}

void expect_rows(const FormatRow* begin, const FormatRow* end) {
  for (const FormatRow* row = begin; row != end; ++row) {
    SCOPED_TRACE(row->line);
    EXPECT_EQ(format(row->value, row->digits), row->expected);
  }
}

double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(FloatText, FixedNotationKeepsThePoint) {
  const FormatRow rows[] = {
      {__LINE__, 6, 15, "6."},
      {__LINE__, 7, 15, "7."},
      {__LINE__, 9, 15, "9."},
      {__LINE__, 2.5, 15, "2.5"},
      {__LINE__, 5, 15, "5."},
      {__LINE__, 0.5, 15, "0.5"},
      {__LINE__, -0.5, 15, "-0.5"},
      {__LINE__, 123.456, 15, "123.456"},
      {__LINE__, -3, 15, "-3."},
      {__LINE__, 0, 15, "0."},
      {__LINE__, 1000, 15, "1000."},
      {__LINE__, 100000000000000, 15, "100000000000000."},
      {__LINE__, 123456789012345, 15, "123456789012345."},
      {__LINE__, 0.123456789012345, 15, "0.123456789012345"},
      {__LINE__, 3.14159265358979, 6, "3.14159"},
      {__LINE__, 0.5, 1, "0.5"},
      {__LINE__, 9, 1, "9."},
  };
  expect_rows(std::begin(rows), std::end(rows));
}

TEST(FloatText, ExponentFormOutsideTheFixedRange) {
  const FormatRow rows[] = {
      {__LINE__, 1e15, 15, "1.e+015"},
      {__LINE__, 0.05, 15, "5.e-002"},
      {__LINE__, 1e-5, 15, "1.e-005"},
      {__LINE__, -1.5e-10, 15, "-1.5e-010"},
      {__LINE__, 0.0999999999999, 15, "9.99999999999e-002"},
      {__LINE__, 12345678901234567.0, 15, "1.23456789012346e+016"},
      {__LINE__, 1234, 3, "1.23e+003"},
      {__LINE__, 10, 1, "1.e+001"},
      {__LINE__, 1e100, 15, "1.e+100"},
  };
  expect_rows(std::begin(rows), std::end(rows));
}

// The layout follows the exponent of the rounded value, not of the value.
TEST(FloatText, RoundingDecidesTheLayout) {
  const FormatRow rows[] = {
      {__LINE__, 0.1 + 0.2, 15, "0.3"},
      {__LINE__, 0.1 + 0.2, 17, "0.30000000000000004"},
      {__LINE__, 999999999999999.4, 15, "999999999999999."},
      {__LINE__, 999999999999999.6, 15, "1.e+015"},
      {__LINE__, 0.09999999999999999, 15, "0.1"},
      {__LINE__, 9.6, 1, "1.e+001"},
      {__LINE__, 0.96, 1, "1."},
      // Exact ties (0.125, 1000000000000005) round to the even digit.
      {__LINE__, 0.125, 2, "0.12"},
      {__LINE__, 1000000000000005.0, 15, "1.e+015"},
      {__LINE__, 1000000000000015.0, 15, "1.00000000000002e+015"},
  };
  expect_rows(std::begin(rows), std::end(rows));
}

// Digits beyond what a double holds, or below one, are taken as the bound.
TEST(FloatText, DigitsAreClampedToTheSupportedRange) {
  const FormatRow rows[] = {
      {__LINE__, 0.1, 17, "0.10000000000000001"},
      {__LINE__, 0.1, 18, "0.10000000000000001"},
      {__LINE__, 0.1, 1000, "0.10000000000000001"},
      {__LINE__, 0.25, 1, "0.2"},
      {__LINE__, 0.25, 0, "0.2"},
      {__LINE__, 0.25, -5, "0.2"},
  };
  expect_rows(std::begin(rows), std::end(rows));
}

TEST(FloatText, ExtremeFiniteValues) {
  const FormatRow rows[] = {
      // The sign bit shows, as it does for any other value.
      {__LINE__, -0.0, 15, "-0."},
      {__LINE__, 1e308, 15, "1.e+308"},
      {__LINE__, DBL_MAX, 15, "1.79769313486232e+308"},
      {__LINE__, -DBL_MAX, 17, "-1.7976931348623157e+308"},
      {__LINE__, DBL_MIN, 15, "2.2250738585072e-308"},
      // Denormals print their exact value, rounded like any other.
      {__LINE__, from_bits(0x000F'FFFF'FFFF'FFFF), 15, "2.2250738585072e-308"},
      {__LINE__, from_bits(0x000F'FFFF'FFFF'FFFF), 17,
       "2.2250738585072009e-308"},
      {__LINE__, 5e-324, 15, "4.94065645841247e-324"},
      {__LINE__, -5e-324, 17, "-4.9406564584124654e-324"},
      // A denormal keeps fewer bits, so 1e-310 is stored a little below.
      {__LINE__, 1e-310, 15, "9.99999999999997e-311"},
  };
  expect_rows(std::begin(rows), std::end(rows));
}

// The sign bit and the NaN's class pick the token; digits do not matter.
TEST(FloatText, NonFiniteValuesPrintAsTokens) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  const FormatRow rows[] = {
      {__LINE__, INF, 15, "1.#INF"},
      {__LINE__, -INF, 15, "-1.#INF"},
      {__LINE__, INF, 1, "1.#INF"},
      {__LINE__, from_bits(0xFFF8'0000'0000'0000), 15, "-1.#IND"},
      {__LINE__, from_bits(0x7FF8'0000'0000'0000), 15, "1.#QNAN"},
      {__LINE__, from_bits(0xFFF8'0000'0000'0001), 15, "-1.#QNAN"},
      {__LINE__, from_bits(0x7FFF'FFFF'FFFF'FFFF), 15, "1.#QNAN"},
      {__LINE__, from_bits(0x7FF4'0000'0000'0000), 15, "1.#SNAN"},
      {__LINE__, from_bits(0xFFF0'0000'0000'0001), 17, "-1.#SNAN"},
  };
  expect_rows(std::begin(rows), std::end(rows));
}

// A random bit pattern; every other one with a decimal exponent of about
// -3..18, where the fixed layout is chosen.
std::uint64_t random_bits(std::mt19937_64& random, int round) {
  constexpr std::uint64_t EXPONENT_MASK = 0x7FF0'0000'0000'0000;
  std::uint64_t bits = random();
  if (round % 2 == 0) return bits;
  std::uint64_t biased_exponent = 1023 - 10 + random() % 72;
  return (bits & ~EXPONENT_MASK) | biased_exponent << 52;
}

// Any bit pattern at any digit count fits the buffer exactly (the sanitizer
// build catches a write past it), and at 17 digits reads back as the same
// double, which checks that the point and exponent sit where they belong.
TEST(FloatText, RandomBitPatternsFitAndReadBack) {
  std::mt19937_64 random(20240611);
  for (int round = 0; round < 200000; ++round) {
    std::uint64_t bits = random_bits(random, round);
    double value = from_bits(bits);
    int digits = static_cast<int>(round % (demo::FLOAT_TEXT_MAX_DIGITS + 2));
    char buffer[demo::FLOAT_TEXT_SIZE];
    std::memset(buffer, 'x', sizeof buffer);
    demo::format_gcvt(value, digits, buffer);
    ASSERT_NE(std::memchr(buffer, '\0', sizeof buffer), nullptr)
        << std::hex << bits << " at " << std::dec << digits << " digits";
    if (digits == demo::FLOAT_TEXT_MAX_DIGITS && std::isfinite(value)) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(std::strtod(buffer, nullptr)),
                bits)
          << buffer;
    }
  }
}

}  // namespace
