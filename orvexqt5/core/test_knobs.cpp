#include "test_knobs.h"

#include <climits>
#include <cstdlib>

namespace orvex::test_knobs {

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The variable `name` as a whole number from 0 to INT_MAX, if it is one.
std::optional<int> number(const char* name) {
  std::string text = variable(name);
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < 0 || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<int> autoclose_ms() { return number("ORVEX_AUTOCLOSE_MS"); }

bool closed_at_test(int asked) {
  std::optional<int> from = number("ORVEX_CLOSE_AT_TEST");
  return from && *from > 0 && asked >= *from;
}

std::string report_path() { return variable("ORVEX_REPORT"); }

}  // namespace orvex::test_knobs
