// The whole run of gui_db_app: start the orvexqt5 window, create a session
// and a database, open and commit the database "DATA" in the current
// directory, close it, and hand over to the library's event loop.
//
// Invariants:
//  1. If the library does not start, nothing else is called and the process
//     ends with exit code 1.
//  2. Once the library has started, ZOdudUdShutdown is called exactly once,
//     right before the process ends.
//  3. A shutdown request seen between steps ends the run with exit code 0;
//     a finished run ends with the exit code of the library's event loop.
#pragma once

namespace gui_db_app {

[[noreturn]] void run();

}  // namespace gui_db_app
