// The answers the recording orvexqt5 gives, as the environment of the
// process sets them (read at each call, so a test sets them per run):
//   ORVEX_LOG          file every call is appended to; unset: no log
//   ORVEX_INIT_RESULT  result of ZOdudUdInitialize (default 1)
//   ORVEX_EXEC_RESULT  result of ZOdudUdExec (default 0)
// and, as every build of the library, ORVEX_CLOSE_AT_TEST (test_knobs.h)
// for the answers of ZOdudUdShutdownRequested.
#pragma once

#include <cstdint>

namespace orvex::recording {

// The log file's path, or nullptr when none is set.
const char* log_path();

std::int32_t init_result();
std::int32_t exec_result();

}  // namespace orvex::recording
