// Where Qt's own messages go while the library runs: its warnings (such as
// "QStandardPaths: XDG_RUNTIME_DIR not set, ..." or a platform plugin's
// notes) are not the program's to print, and the program leaves the
// console quiet. They go to the debug pane as lines "qt: MESSAGE"; those
// given before the window exists wait for it, those after it is gone are
// dropped. Qt's debug and info messages are dropped; a fatal one, after
// which Qt ends the process, still reaches standard error.
//
// Invariants:
//  1. From keep_qt_messages_off_the_console() on, Qt writes nothing to the
//     console but its fatal messages.
//  2. A message is shown at most once, in the order Qt gave them.
#pragma once

namespace orvex::qt {

class MainWindow;

void keep_qt_messages_off_the_console();
// The window whose debug pane shows Qt's messages from now on, or nullptr
// once it is going.
void show_qt_messages_in(MainWindow* window);

}  // namespace orvex::qt
