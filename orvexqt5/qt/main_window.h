// The Qt library's main window: a state line in the middle, a status bar,
// a debug pane (a dock listing every call the library receives) and, on
// request, a File menu with Quit.
//
// Invariants:
//  1. Once the user closes the window or chooses Quit, close_requested()
//     stays true; the window is hidden, not destroyed.
//  2. The debug pane keeps its lines while hidden.
//  3. The status bar shows its text until it is given another: it is a
//     label in the bar, not one of the bar's passing messages, which a
//     menu's empty status tip would wipe out as the mouse moves over it.
#pragma once

#include <QMainWindow>

class QCloseEvent;
class QDockWidget;
class QLabel;
class QPlainTextEdit;

namespace orvex::qt {

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(const QString& title);

  void set_debug_visible(bool visible);
  // Adds the File menu with Quit, once.
  void ensure_default_menu();

  // A line for the debug pane.
  void log(const QString& line);
  void show_state(const QString& state);
  void show_status(const QString& message);

  bool close_requested() const { return close_requested_; }
  QString status() const;
  QString debug_text() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* state_;
  QLabel* status_;
  QPlainTextEdit* debug_pane_;
  QDockWidget* debug_dock_;
  bool has_default_menu_ = false;
  bool close_requested_ = false;
};

}  // namespace orvex::qt
