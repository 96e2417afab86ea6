// Preconditions checked in the sanitizer and fuzz builds (PROLOG_CHECKS is
// defined there) and compiled out elsewhere, so the normal build keeps its
// speed. A failed check names the condition and aborts.
#pragma once

#if defined(PROLOG_CHECKS)

namespace prolog {
[[noreturn]] void check_failed(const char* condition, const char* file, int line);
}  // namespace prolog

#define PROLOG_REQUIRE(condition) \
  ((condition) ? void(0) : ::prolog::check_failed(#condition, __FILE__, __LINE__))

#else

#define PROLOG_REQUIRE(condition) ((void)sizeof(condition))

#endif
