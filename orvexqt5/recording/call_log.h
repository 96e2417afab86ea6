// The log of calls the recording orvexqt5 keeps: one line per call, the
// function's name, its arguments and, where the caller uses it, its result.
// Texts are written as the exact bytes the caller passed, quoted, so a test
// can compare lines as strings.
#pragma once

#include <cstdint>
#include <string>

namespace orvex_recording {

// Appends `line` and a newline to the log file, if one is set. The file is
// closed again at once, so the line survives a process that ends without
// running any clean-up.
void log_call(const std::string& line);

// `length` bytes at `address` in double quotes: printable ASCII as it is,
// `"` and `\` escaped with `\`, every other byte as \xNN. A null address is
// written as null and a negative length as <length N>, neither read.
std::string quoted_text(const char* address, std::int32_t length);

}  // namespace orvex_recording
