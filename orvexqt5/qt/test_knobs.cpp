/*
 * Reads the test knobs from the environment afresh at each call; an unset or non-numeric autoclose
 * value gives no number.
 */
#include "test_knobs.h"

#include <QtGlobal>

namespace orvex_qt::test_knobs {

std::optional<int> autoclose_ms() {
  bool ok = false;
  int ms = qEnvironmentVariableIntValue("ORVEX_AUTOCLOSE_MS", &ok);
  if (!ok) return std::nullopt;
  return ms;
}

QString report_path() { return qEnvironmentVariable("ORVEX_REPORT"); }

}  // namespace orvex_qt::test_knobs
