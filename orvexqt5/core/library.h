// Everything a library with a window holds between ZOdudUdInitialize and
// ZOdudUdShutdown: the main window with its event loop, and the databases.
//
// Invariants:
//  1. At most one Library exists; it is made only when the window can be.
//  2. Members are declared so that they are destroyed databases first and
//     window last: every connection closes while the toolkit still runs.
//  3. Its end writes the report when ORVEX_REPORT asks for one
//     (test_knobs.h).
//  4. The first failure shown on the status bar stays there until the
//     window closes: it is why the run went wrong, so neither the failures
//     that follow from it (a commit after a failed opening) nor the
//     program's finish cover it; they go to the debug pane only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "databases.h"
#include "gui.h"

namespace orvex {

class Library {
 public:
  // Null when no window can be made; then one line on the standard error
  // says why.
  static std::unique_ptr<Library> start(const std::string& title);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  Gui& gui() { return *gui_; }
  Databases& databases() { return databases_; }

  // Logs the call, then what it did: a failure to the debug pane and, if
  // it is the first, the status bar; a change of a database's state to the
  // middle of the window. Returns 1 for success, 0 for failure.
  std::int32_t finish_call(const std::string& call, const Outcome& outcome);

  // True once the main window has been closed (or ORVEX_CLOSE_AT_TEST
  // stands in for a close at this call).
  bool shutdown_requested();

  // Says on the status bar that the program has done its work, unless a
  // failure is shown there.
  void mark_program_finished();

  // Runs the event loop until the main window closes; returns its exit
  // code.
  std::int32_t exec();

 private:
  explicit Library(std::unique_ptr<Gui> gui);
  void write_report() const;

  std::unique_ptr<Gui> gui_;
  Databases databases_;
  bool failure_shown_ = false;
  int shutdown_tests_ = 0;
};

}  // namespace orvex
