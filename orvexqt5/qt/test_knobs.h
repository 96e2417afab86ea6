// Knobs for automated runs only: the tests and the screenshot script set
// them in the environment; a user's run sets none and the library then
// behaves as a plain window would.
//   ORVEX_AUTOCLOSE_MS  n: exec() closes the main window n ms after it starts
//   ORVEX_REPORT        file that shutdown() writes the window title and the
//                       debug pane's lines to
#pragma once

#include <QString>
#include <optional>

namespace orvex_qt::test_knobs {

// ORVEX_AUTOCLOSE_MS as a number, when it is set to one.
std::optional<int> autoclose_ms();

// ORVEX_REPORT, or empty when no report is wanted.
QString report_path();

}  // namespace orvex_qt::test_knobs
