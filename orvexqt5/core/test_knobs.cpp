#include "test_knobs.h"

#include <climits>
#include <cstdlib>

namespace orvex::test_knobs {

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<int> autoclose_ms() {
  std::string text = variable("ORVEX_AUTOCLOSE_MS");
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long ms = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || ms < 0 || ms > INT_MAX) return std::nullopt;
  return static_cast<int>(ms);
}

std::string report_path() { return variable("ORVEX_REPORT"); }

}  // namespace orvex::test_knobs
