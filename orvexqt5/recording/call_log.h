// The log of calls the recording orvexqt5 keeps: one line per call, written
// as every build writes it (call_format.h), so a test can compare lines as
// strings.
#pragma once

#include <string>

namespace orvex::recording {

// Appends `line` and a newline to the log file, if one is set. The file is
// closed again at once, so the line survives a process that ends without
// running any clean-up.
void log_call(const std::string& line);

}  // namespace orvex::recording
