/*
 * Builds the main window from a centred state label, a read-only debug pane in a bottom dock and a
 * stretching status label, and lets callers replace their text. Closing through the window or
 * through Quit only sets a flag that callers poll.
 */
#include "main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "window_content.h"

namespace orvex::qt {

// The labels and the pane end up owned by the window, status_ through addWidget, so Qt deletes
// them along with it.
MainWindow::MainWindow(const QString& title)
    : state_(new QLabel(QString::fromLatin1(orvex::NO_DATABASE_OPEN), this)),
      status_(new QLabel(QString::fromLatin1(orvex::READY))),
      debug_pane_(new QPlainTextEdit(this)),
      debug_dock_(
          new QDockWidget(QString::fromLatin1(orvex::DEBUG_PANE_TITLE), this)) {
  setWindowTitle(title);
  resize(orvex::INITIAL_WIDTH, orvex::INITIAL_HEIGHT);
  state_->setAlignment(Qt::AlignCenter);
  setCentralWidget(state_);
  debug_pane_->setReadOnly(true);
  debug_dock_->setWidget(debug_pane_);
  addDockWidget(Qt::BottomDockWidgetArea, debug_dock_);
  // A stretch of 1 lets the label take the whole width of the bar.
  statusBar()->addWidget(status_, 1);
}

void MainWindow::set_debug_visible(bool visible) {
  debug_dock_->setVisible(visible);
}

void MainWindow::ensure_default_menu() {
  // The flag keeps repeated calls from adding a second File menu.
  if (has_default_menu_) return;
  has_default_menu_ = true;
  QMenu* file = menuBar()->addMenu(QString::fromLatin1(orvex::FILE_MENU));
  QAction* quit = file->addAction(QString::fromLatin1(orvex::QUIT_ITEM));
  // QKeySequence::Quit gives the platform's standard quit shortcut.
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::log(const QString& line) { debug_pane_->appendPlainText(line); }

void MainWindow::show_state(const QString& state) { state_->setText(state); }

void MainWindow::show_status(const QString& message) {
  status_->setText(message);
}

QString MainWindow::status() const { return status_->text(); }

QString MainWindow::debug_text() const { return debug_pane_->toPlainText(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // Accepting the event lets QMainWindow hide the window; the flag stays true from here on.
  close_requested_ = true;
  event->accept();
}

}  // namespace orvex::qt
