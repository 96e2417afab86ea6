#include "script.h"

#include <cstdlib>

namespace orvex::recording {

namespace {

// The variable's decimal value, or `fallback` when it is unset or not a
// number.
std::int32_t number_or(const char* name, std::int32_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return *end == '\0' ? static_cast<std::int32_t>(value) : fallback;
}

}  // namespace

const char* log_path() {
  const char* path = std::getenv("ORVEX_LOG");
  return path != nullptr && *path != '\0' ? path : nullptr;
}

std::int32_t init_result() { return number_or("ORVEX_INIT_RESULT", 1); }
std::int32_t exec_result() { return number_or("ORVEX_EXEC_RESULT", 0); }

}  // namespace orvex::recording
