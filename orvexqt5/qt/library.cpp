/*
 * Owns the process's one QApplication and the main window, both made only after a display check,
 * and writes a report about the window when it is destroyed. exec runs Qt's event loop, which a
 * single-shot timer from test_knobs can end.
 */
#include "library.h"

#include <QFile>
#include <QTimer>
#include <optional>

#include "test_knobs.h"

namespace orvex_qt {

namespace {

// QApplication keeps references to these for its whole life.
int application_argc = 1;
char application_name[] = "orvexqt5";
char* application_argv[] = {application_name, nullptr};

// On Windows and macOS a display is assumed; elsewhere any one of the three variables being
// non-empty counts as a display, without any attempt to connect.
bool display_available() {
#if defined(_WIN32) || defined(__APPLE__)
  return true;
#else
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
         !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

}  // namespace

std::unique_ptr<Library> Library::start(const QString& title) {
  // Returning null instead of constructing keeps QApplication from ending the process when it
  // finds no display.
  if (!display_available()) return nullptr;
  return std::unique_ptr<Library>(new Library(title));
}

// Members are initialised in declaration order, so application_ exists before window_ creates any
// widget.
Library::Library(const QString& title)
    : application_(std::make_unique<QApplication>(application_argc,
                                                  application_argv)),
      window_(std::make_unique<MainWindow>(title)) {}

Library::~Library() { write_report(); }

void Library::process_events() { QApplication::processEvents(); }

std::int32_t Library::exec() {
  // Closing the window before the loop runs leaves nothing to quit it.
  if (window_->close_requested()) return 0;
  if (std::optional<int> close_after_ms = test_knobs::autoclose_ms()) {
    // When the knob gives a delay in milliseconds, the timer closes the window, which ends the
    // loop.
    QTimer::singleShot(*close_after_ms, window_.get(), &QWidget::close);
  }
  return QApplication::exec();
}

void Library::write_report() const {
  QString path = test_knobs::report_path();
  // An empty report path turns reporting off, and a file that cannot be opened is skipped without
  // notice.
  if (path.isEmpty()) return;
  QFile report(path);
  if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  report.write("window title: " + window_->windowTitle().toUtf8() + "\n");
  report.write(window_->debug_text().toUtf8() + "\n");
}

}  // namespace orvex_qt
