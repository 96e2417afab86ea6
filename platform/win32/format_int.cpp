// "%d" text of a 32-bit integer, by user32's wsprintfA itself.
#include "platform.h"

#include <windows.h>

namespace os {

int format_int(char* out, std::int32_t value) {
  return wsprintfA(out, "%d", value);
}

}  // namespace os
