// Everything the Qt orvexqt5 holds between ZOdudUdInitialize and
// ZOdudUdShutdown: the application object, the main window and the
// databases.
//
// Invariants:
//  1. At most one Library exists; it is made only when a display can be
//     opened, because Qt ends the process when it finds none.
//  2. Members are declared so that they are destroyed databases first and
//     application last: every connection closes while Qt still runs.
//
// Automated runs steer it through the knobs of test_knobs.h.
#pragma once

#include <QApplication>
#include <cstdint>
#include <memory>

#include "databases.h"
#include "main_window.h"

namespace orvex_qt {

class Library {
 public:
  // Null when there is no display to open the window on.
  static std::unique_ptr<Library> start(const QString& title);
  ~Library();

  MainWindow& window() { return *window_; }
  Databases& databases() { return databases_; }

  void process_events();
  // Runs the event loop until the main window closes; returns its exit code.
  std::int32_t exec();

 private:
  explicit Library(const QString& title);
  void write_report() const;

  std::unique_ptr<QApplication> application_;
  std::unique_ptr<MainWindow> window_;
  Databases databases_;
};

}  // namespace orvex_qt
