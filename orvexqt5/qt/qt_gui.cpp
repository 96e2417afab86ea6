// The Qt library's Gui (gui.h): the application object and the main window.
#include <QApplication>
#include <QTimer>
#include <memory>

#include "gui.h"
#include "main_window.h"
#include "platform_probe.h"
#include "qt_messages.h"

namespace orvex::qt {

namespace {

// QApplication keeps references to these for its whole life.
int application_argc = 1;
char application_name[] = "orvexqt5";
char* application_argv[] = {application_name, nullptr};

QString text_of(const std::string& bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<int>(bytes.size()));
}

std::string bytes_of(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

// Declared so that the window goes before the application. Qt's own
// messages go to the window's debug pane (qt_messages.h), from before the
// application starts until the window goes.
class QtGui final : public orvex::Gui {
 public:
  explicit QtGui(const std::string& title)
      : application_((keep_qt_messages_off_the_console(),
                      std::make_unique<QApplication>(application_argc, application_argv))),
        window_(std::make_unique<MainWindow>(text_of(title))) {
    show_qt_messages_in(window_.get());
  }
  ~QtGui() override { show_qt_messages_in(nullptr); }

  void set_debug_visible(bool visible) override {
    window_->set_debug_visible(visible);
  }
  void ensure_default_menu() override { window_->ensure_default_menu(); }
  void show() override { window_->show(); }
  void process_events() override { QApplication::processEvents(); }
  bool close_requested() const override { return window_->close_requested(); }

  void log(const std::string& line) override { window_->log(text_of(line)); }
  void show_state(const std::string& text) override {
    window_->show_state(text_of(text));
  }
  void show_status(const std::string& text) override {
    window_->show_status(text_of(text));
  }

  std::int32_t exec(std::optional<int> close_after_ms) override {
    if (close_after_ms) {
      QTimer::singleShot(*close_after_ms, window_.get(), &QWidget::close);
    }
    return QApplication::exec();
  }

  std::string title() const override { return bytes_of(window_->windowTitle()); }
  std::string status() const override { return bytes_of(window_->status()); }
  std::string debug_text() const override {
    return bytes_of(window_->debug_text());
  }

 private:
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace

}  // namespace orvex::qt

// Qt ends the process when its platform cannot start (no display, one that
// does not answer, a platform it does not have), so that is tried first.
std::unique_ptr<orvex::Gui> orvex::start_gui(const std::string& title,
                                             std::string* why_not) {
  *why_not = orvex::qt::why_no_platform();
  if (!why_not->empty()) return nullptr;
  return std::make_unique<orvex::qt::QtGui>(title);
}
