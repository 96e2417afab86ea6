/*
 * Appends each call line to the file ORVEX_LOG names; with no file set, or one that cannot be
 * opened, the line is dropped silently.
 */
#include "call_log.h"

#include <cstdio>

#include "script.h"

namespace orvex::recording {

void log_call(const std::string& line) {
  const char* path = log_path();
  if (path == nullptr) return;
  std::FILE* log = std::fopen(path, "ab");
  if (log == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), log);
  std::fputc('\n', log);
  std::fclose(log);
}

}  // namespace orvex::recording
