// The numbers of the main window's parts in the Win32 library, for
// GetDlgItem: the library's own code and the window probe that tests it
// (gui_db_app/tests/window_probe.cpp) find them by these.
#pragma once

namespace orvex::win32 {

enum ControlId : int {
  STATE_ID = 101,        // the text in the middle
  STATUS_ID = 102,       // the status bar
  DEBUG_LABEL_ID = 103,  // the debug pane's title
  DEBUG_PANE_ID = 104,   // the debug pane
  QUIT_ID = 201,         // File > Quit, and Ctrl+Q
};

}  // namespace orvex::win32
