// Knobs for automated runs, read from the environment: the tests and the
// screenshot scripts set them; a user's run sets none and the library then
// behaves as a plain window would. Every build with a window honours them.
//   ORVEX_AUTOCLOSE_MS  n: the event loop closes the main window n ms after
//                       it starts, as the user's close would
//   ORVEX_REPORT        file that ZOdudUdShutdown writes the window title,
//                       the status bar and the debug pane's lines to
//   ORVEX_CLOSE_AT_TEST k: ZOdudUdShutdownRequested says yes from its k-th
//                       call on (k from 1; 0 or unset: never), as when the
//                       user closed the window just before it, so a run
//                       can be cut short at any step; the recording
//                       library answers the same way
// They give nothing a user could not do or see by hand (close the window,
// read the debug pane), so the shipped libraries keep them.
#pragma once

#include <optional>
#include <string>

namespace orvex::test_knobs {

// ORVEX_AUTOCLOSE_MS as a number, when it is set to one.
std::optional<int> autoclose_ms();

// ORVEX_REPORT, or empty when no report is wanted.
std::string report_path();

// Whether ZOdudUdShutdownRequested's `asked`-th call (from 1) says yes
// because of ORVEX_CLOSE_AT_TEST.
bool closed_at_test(int asked);

}  // namespace orvex::test_knobs
