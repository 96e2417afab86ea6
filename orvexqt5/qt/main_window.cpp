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

namespace orvex_qt {

namespace {

// Room for the state line and a debug pane of a dozen lines.
constexpr int INITIAL_WIDTH = 720;
constexpr int INITIAL_HEIGHT = 480;

}  // namespace

MainWindow::MainWindow(const QString& title)
    : state_(new QLabel(QStringLiteral("No database open"), this)),
      debug_pane_(new QPlainTextEdit(this)),
      debug_dock_(new QDockWidget(QStringLiteral("Debug"), this)) {
  setWindowTitle(title);
  resize(INITIAL_WIDTH, INITIAL_HEIGHT);
  state_->setAlignment(Qt::AlignCenter);
  setCentralWidget(state_);
  debug_pane_->setReadOnly(true);
  debug_dock_->setWidget(debug_pane_);
  addDockWidget(Qt::BottomDockWidgetArea, debug_dock_);
  statusBar()->showMessage(QStringLiteral("Ready"));
}

void MainWindow::set_debug_visible(bool visible) {
  debug_dock_->setVisible(visible);
}

void MainWindow::ensure_default_menu() {
  if (has_default_menu_) return;
  has_default_menu_ = true;
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* quit = file->addAction(QStringLiteral("&Quit"));
  quit->setShortcut(QKeySequence::Quit);
  connect(quit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::log(const QString& line) { debug_pane_->appendPlainText(line); }

void MainWindow::report_error(const QString& message) {
  log(QStringLiteral("error: %1").arg(message));
  show_status(message);
}

void MainWindow::show_state(const QString& state) { state_->setText(state); }

void MainWindow::show_status(const QString& message) {
  statusBar()->showMessage(message);
}

QString MainWindow::debug_text() const { return debug_pane_->toPlainText(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  close_requested_ = true;
  event->accept();
}

}  // namespace orvex_qt
