// The main window and its event loop, as a build with a window provides
// them: Qt Widgets in qt/, the Win32 API in win32/. The calls of the
// library (api.cpp) go through this interface only.
//
// Invariants:
//  1. A new window shows NO_DATABASE_OPEN in the middle and READY in the
//     status bar; its debug pane exists and keeps its lines while hidden.
//  2. Once the user closes the window (its close button, File > Quit,
//     Ctrl+Q), close_requested() stays true; the window and its texts stay
//     readable until the Gui is destroyed.
//  3. Texts are bytes in the system's local 8-bit encoding.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvex {

class Gui {
 public:
  virtual ~Gui() = default;

  virtual void set_debug_visible(bool visible) = 0;
  // Adds the File menu with Quit (Ctrl+Q), once.
  virtual void ensure_default_menu() = 0;
  virtual void show() = 0;
  // Handles the events waiting now, without waiting for more.
  virtual void process_events() = 0;
  virtual bool close_requested() const = 0;

  // Adds a line to the debug pane.
  virtual void log(const std::string& line) = 0;
  // The text in the middle of the window.
  virtual void show_state(const std::string& text) = 0;
  virtual void show_status(const std::string& text) = 0;

  // Runs the event loop until the window closes; closes it by itself
  // `close_after_ms` after the start when given. Returns the exit code.
  // REQUIRES: !close_requested().
  virtual std::int32_t exec(std::optional<int> close_after_ms) = 0;

  virtual std::string title() const = 0;
  // The status bar's text.
  virtual std::string status() const = 0;
  // The debug pane's lines, joined by "\n".
  virtual std::string debug_text() const = 0;
};

// The build's main window titled `title`, not yet shown; null when no
// window can be made, and then *why_not says why in one line (no display,
// say).
std::unique_ptr<Gui> start_gui(const std::string& title, std::string* why_not);

}  // namespace orvex
