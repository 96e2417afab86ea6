// Asks the Qt orvexqt5, through its API, to show or hide the debug pane,
// once for each argument in turn (0: hidden, 1: shown, "window": show the
// main window), and after each writes one line saying whether the pane is
// shown with its window: "shown" or "hidden". It looks at the pane itself,
// the dock titled DEBUG_PANE_TITLE among the application's widgets
// (debug_pane_test.cpp runs it).
#include <QApplication>
#include <QDockWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvexqt5_api.h"
#include "window_content.h"

namespace {

const QDockWidget* debug_pane() {
  for (const QWidget* widget : QApplication::allWidgets()) {
    const auto* dock = qobject_cast<const QDockWidget*>(widget);
    if (dock && dock->windowTitle() == QString::fromLatin1(orvex::DEBUG_PANE_TITLE)) return dock;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (ZOdudUdInitialize("debug pane probe") == 0) return 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "window") == 0) {
      ZOdudUdShowWindow();
    } else {
      ZOdudUdSetDebugVisible(std::atoi(argv[i]));
    }
    ZOdudUdProcessEvents();
    const QDockWidget* pane = debug_pane();
    if (!pane) return 1;
    std::puts(pane->isVisibleTo(pane->window()) ? "shown" : "hidden");
  }
  std::fflush(stdout);
  ZOdudUdShutdown();
  // As password_probe: Qt's offscreen platform keeps its screen objects
  // until the process ends, which a leak checker at exit would report.
  std::_Exit(0);
}
