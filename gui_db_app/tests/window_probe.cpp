// Drives gui_db_app's window on the Win32 orvexqt5 as a person would: finds
// it by its title, waits until the program has done its work, reads the
// texts in the middle and in the status bar, checks that the debug pane is
// hidden but holds the calls, and closes the window one way. Exits 0 when
// all of that held and the window went away, else 1 with a line saying
// what did not (window_probe_test.cpp runs it beside gui_db_app).
// Usage: window_probe quit-menu | ctrl-q | close-button
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "control_ids.h"
#include "window_content.h"

namespace {

using orvex::win32::ControlId;

constexpr char TITLE[] = "vEduv Qt5 Console / DEBUG";
// The window class of an open popup menu.
constexpr char POPUP_MENU_CLASS[] = "#32768";
// Long enough for a fresh wine session to start the program.
constexpr DWORD WAIT_MS = 60000;
constexpr DWORD POLL_MS = 50;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "window_probe: %s\n", what.c_str());
  std::exit(1);
}

// WM_GETTEXT, which reaches into another program's controls (where
// GetWindowText would read only a caption).
std::string text_of(HWND window) {
  static char text[1 << 16];
  text[0] = '\0';
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string part_text(HWND window, ControlId id) {
  return text_of(GetDlgItem(window, id));
}

// Polls `holds` until it is true or WAIT_MS have passed.
template <typename Condition>
bool wait_for(Condition holds) {
  for (DWORD waited = 0; waited < WAIT_MS; waited += POLL_MS) {
    if (holds()) return true;
    Sleep(POLL_MS);
  }
  return holds();
}

void expect_text(const char* part, const std::string& found,
                 const std::string& expected) {
  if (found != expected) {
    fail(std::string(part) + " shows '" + found + "', not '" + expected + "'");
  }
}

INPUT key(WORD virtual_key, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtual_key;
  input.ki.dwFlags = flags;
  return input;
}

// Presses the keys in order and lets them go in reverse order.
void press(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD k : keys) inputs.push_back(key(k, 0));
  for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) {
    inputs.push_back(key(*k, KEYEVENTF_KEYUP));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Keys and clicks go to the window in front.
void bring_to_front(HWND window) {
  SetForegroundWindow(window);
  if (!wait_for([&] { return GetForegroundWindow() == window; })) {
    fail("the window does not come to the front");
  }
}

// Opens the File menu and picks Quit by their underlined letters, as a
// keyboard user does. (Wine keeps a menu inside its program, so another
// program cannot read it.)
void choose_quit(HWND window) {
  bring_to_front(window);
  press({VK_MENU, 'F'});
  if (!wait_for([] { return FindWindowA(POPUP_MENU_CLASS, nullptr) != nullptr; })) {
    fail("Alt+F opens no menu");
  }
  press({'Q'});
}

void press_ctrl_q(HWND window) {
  bring_to_front(window);
  press({VK_CONTROL, 'Q'});
}

INPUT mouse(LONG x, LONG y, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return input;
}

// Where the window's close button is, in screen coordinates: the window
// is asked, point by point along its caption from the right.
POINT close_button(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  LONG y = frame.top + GetSystemMetrics(SM_CYFRAME) +
           GetSystemMetrics(SM_CYCAPTION) / 2;
  for (LONG x = frame.right - 1; x > frame.left; --x) {
    if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
      return {x - 2, y};
    }
  }
  fail("no close button in the caption");
}

// Clicks the close button with the mouse, at a person's pace: pointing
// first, then pressing and letting go. A click that the window takes only
// to come to the front is followed by another, as a person would.
void click_close_button(HWND window) {
  constexpr int CLICKS = 3;
  constexpr DWORD PAUSE_MS = 200;
  for (int click = 0; click < CLICKS && IsWindowVisible(window); ++click) {
    bring_to_front(window);
    POINT at = close_button(window);
    INPUT point[] = {mouse(at.x, at.y, MOUSEEVENTF_MOVE)};
    SendInput(1, point, sizeof(INPUT));
    Sleep(PAUSE_MS);
    INPUT press[] = {mouse(at.x, at.y, MOUSEEVENTF_LEFTDOWN)};
    SendInput(1, press, sizeof(INPUT));
    Sleep(PAUSE_MS);
    INPUT release[] = {mouse(at.x, at.y, MOUSEEVENTF_LEFTUP)};
    SendInput(1, release, sizeof(INPUT));
    Sleep(5 * PAUSE_MS);
  }
}

struct Way {
  const char* name;
  void (*close)(HWND);
};

constexpr Way WAYS[] = {
    {"quit-menu", choose_quit},
    {"ctrl-q", press_ctrl_q},
    {"close-button", click_close_button},
};

}  // namespace

int main(int argc, char** argv) {
  const Way* way = nullptr;
  for (const Way& candidate : WAYS) {
    if (argc == 2 && std::strcmp(argv[1], candidate.name) == 0) way = &candidate;
  }
  if (way == nullptr) fail("usage: window_probe quit-menu|ctrl-q|close-button");

  HWND window = nullptr;
  if (!wait_for([&] { return (window = FindWindowA(nullptr, TITLE)) != nullptr; })) {
    fail(std::string("no window titled '") + TITLE + "'");
  }
  if (!wait_for([&] {
        return part_text(window, orvex::win32::STATUS_ID) ==
               orvex::PROGRAM_FINISHED;
      })) {
    fail("the status bar never says the program finished");
  }
  expect_text("the middle", part_text(window, orvex::win32::STATE_ID),
              "./DATA closed");
  HWND pane = GetDlgItem(window, orvex::win32::DEBUG_PANE_ID);
  if (IsWindowVisible(pane)) fail("the debug pane is shown");
  if (text_of(pane).find("ZOdudUdMarkProgramFinished()") == std::string::npos) {
    fail("the debug pane lacks the calls: '" + text_of(pane) + "'");
  }

  way->close(window);
  if (!wait_for([&] { return !IsWindow(window) || !IsWindowVisible(window); })) {
    fail(std::string("the window is still open after ") + way->name);
  }
  return 0;
}
