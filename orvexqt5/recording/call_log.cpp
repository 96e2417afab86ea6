#include "call_log.h"

#include <cstdio>

#include "script.h"

namespace orvex_recording {

void log_call(const std::string& line) {
  const char* path = log_path();
  if (path == nullptr) return;
  std::FILE* log = std::fopen(path, "ab");
  if (log == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), log);
  std::fputc('\n', log);
  std::fclose(log);
}

std::string quoted_text(const char* address, std::int32_t length) {
  if (address == nullptr) return "null";
  if (length < 0) return "<length " + std::to_string(length) + ">";
  std::string text = "\"";
  for (std::int32_t i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(address[i]);
    if (byte == '"' || byte == '\\') {
      text += '\\';
      text += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      text += escape;
    }
  }
  return text + "\"";
}

}  // namespace orvex_recording
