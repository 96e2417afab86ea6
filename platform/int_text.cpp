// The integer texts of the platforms without wsprintfA (POSIX, the
// browser): computation, the same on each.
#include "platform.h"

#include <cstdint>

namespace os {

// "%d" text of a 32-bit integer, as user32's wsprintfA writes it.
int format_int(char* out, std::int32_t value) {
  // Work on the magnitude as unsigned so that INT32_MIN needs no special case.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (count > 0) out[length++] = digits[--count];
  out[length] = '\0';
  return length;
}

}  // namespace os
