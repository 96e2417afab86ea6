#include "demo_output.h"

#include <cstring>
#include <string_view>

#include "float_text.h"

namespace {

// The operands of every calculation; each number is computed from them in
// double arithmetic, in the order its item shows.
constexpr double ONE = 1;
constexpr double TWO = 2;
constexpr double THREE = 3;
constexpr double TEN = 10;
constexpr double FOUR = 4;

// Fifteen significant digits: all a double carries reliably, so 0.1 + 0.2
// prints as 0.3.
constexpr int NUMBER_DIGITS = 15;

constexpr std::string_view NEW_LINE = "\r\n";

// One write: the text as it stands, or, when `calculate` is set, the text
// of the number it yields.
struct Item {
  std::string_view text;
  double (*calculate)();
};

constexpr Item text(std::string_view fixed_text) {
  return {fixed_text, nullptr};
}
constexpr Item number(double (*calculate)()) { return {{}, calculate}; }

const Item ITEMS[] = {
    text("Summe: "),
    number([] { return (ONE + TWO) + THREE; }),
    text(NEW_LINE),
    text("Prioritaet:"),
    text(NEW_LINE),
    number([] { return ONE + (TWO * THREE); }),
    text(NEW_LINE),
    number([] { return (ONE + TWO) * THREE; }),
    text(NEW_LINE),
    number([] { return TEN / FOUR; }),
    text(NEW_LINE),
    text("String-Konkatenation: "),
    text("Hallo "),
    text("vEduv"),
    text(NEW_LINE),
    number([] { return TWO + THREE; }),
    text(NEW_LINE),
    text("ohne "),
    text("NewLine "),
    text("bis hier"),
    text(NEW_LINE),
};

void write_text(os::Handle out, std::string_view bytes) {
  std::uint32_t written;
  os::write_file(out, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                 &written);
}

void write_number(os::Handle out, double (*calculate)()) {
  double result = calculate();
  char number_text[demo::FLOAT_TEXT_SIZE];
  demo::format_gcvt(result, NUMBER_DIGITS, number_text);
  write_text(out, {number_text, std::strlen(number_text)});
}

}  // namespace

void write_demo_output(os::Handle out) {
  for (const Item& item : ITEMS) {
    if (item.calculate) {
      write_number(out, item.calculate);
    } else {
      write_text(out, item.text);
    }
  }
}
