#include "qt_messages.h"

#include <QStringList>
#include <QtGlobal>
#include <cstdio>

#include "main_window.h"

namespace orvex::qt {

namespace {

// Qt calls its message handler as a plain function, so where the messages
// go is kept here, in one record.
struct MessagePlace {
  MainWindow* window = nullptr;
  // Given before the window existed.
  QStringList waiting;
  // Showing a message can make Qt give another: that one is dropped.
  bool showing = false;
};
MessagePlace place;

void to_debug_pane(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "orvexqt5: Qt: %s\n", message.toLocal8Bit().constData());
    return;
  }
  if (type == QtDebugMsg || type == QtInfoMsg || place.showing) return;
  QString line = QStringLiteral("qt: ") + message;
  if (place.window == nullptr) {
    place.waiting.append(line);
    return;
  }
  place.showing = true;
  place.window->log(line);
  place.showing = false;
}

}  // namespace

void keep_qt_messages_off_the_console() { qInstallMessageHandler(to_debug_pane); }

void show_qt_messages_in(MainWindow* window) {
  place.window = window;
  if (window == nullptr) return;
  place.showing = true;
  for (const QString& line : place.waiting) window->log(line);
  place.showing = false;
  place.waiting.clear();
}

}  // namespace orvex::qt
