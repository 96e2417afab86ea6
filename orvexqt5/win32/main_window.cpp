// The Win32 library's Gui (gui.h): a main window on user32 and comctl32
// with a state line in the middle, a status bar, a debug pane under a
// "Debug" title and, on request, a File menu with Quit and Ctrl+Q.
//
// Invariants:
//  1. Closing (the close button, Quit, Ctrl+Q, the autoclose timer) hides
//     the window and sets close_requested(); the window is destroyed only
//     with the object, so its texts stay readable for the report.
//  2. Every call comes on the thread that made the window, which runs its
//     messages.
//  3. Texts go through the ANSI functions: the program's bytes are read in
//     the system's code page, as the Qt library reads them locally.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <memory>

#include "control_ids.h"
#include "gui.h"
#include "window_content.h"

// The DLL's own module, where its window class is registered.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace orvex::win32 {

namespace {

constexpr char WINDOW_CLASS[] = "orvexqt5 main window";
constexpr UINT_PTR AUTOCLOSE_TIMER = 1;
// The debug pane's share of the room above the status bar, as Qt's dock
// takes it: a third.
constexpr int DEBUG_PANE_SHARE = 3;
// Room for the debug pane's title line around the font's own height.
constexpr int LABEL_PADDING = 6;

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

std::string text_of(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1,
                   '\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The last failed call's error, in the system's words where it has some.
std::string last_error_text() {
  DWORD code = GetLastError();
  char text[512];
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, text, sizeof text, nullptr);
  std::string said(text, length);
  while (!said.empty() && std::strchr("\r\n. ", said.back()) != nullptr) {
    said.pop_back();
  }
  std::string number = "error " + std::to_string(code);
  return said.empty() ? number : said + " (" + number + ")";
}

int height_of(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect.bottom - rect.top;
}

class MainWindow final : public orvex::Gui {
 public:
  // Null when the window cannot be made (e.g. no display under wine); then
  // *why_not says why.
  static std::unique_ptr<MainWindow> create(const std::string& title,
                                            std::string* why_not);
  ~MainWindow() override;

  void set_debug_visible(bool visible) override;
  void ensure_default_menu() override;
  void show() override;
  void process_events() override;
  bool close_requested() const override { return close_requested_; }
  void log(const std::string& line) override;
  void show_state(const std::string& text) override {
    SetWindowTextA(state_, text.c_str());
  }
  void show_status(const std::string& text) override {
    SetWindowTextA(status_, text.c_str());
  }
  std::int32_t exec(std::optional<int> close_after_ms) override;
  std::string title() const override { return text_of(window_); }
  std::string status() const override { return text_of(status_); }
  std::string debug_text() const override;

 private:
  MainWindow() = default;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam);
  bool make_parts(const std::string& title);
  HWND make_child(const char* window_class, const char* text, DWORD style,
                  ControlId id);
  void lay_out();
  void request_close();
  void dispatch(MSG& message);

  HWND window_ = nullptr;
  HWND state_ = nullptr;
  HWND status_ = nullptr;
  HWND debug_label_ = nullptr;
  HWND debug_pane_ = nullptr;
  HFONT font_ = nullptr;
  HACCEL accelerators_ = nullptr;
  bool debug_visible_ = true;
  bool close_requested_ = false;
};

std::unique_ptr<MainWindow> MainWindow::create(const std::string& title,
                                               std::string* why_not) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = module();
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = WINDOW_CLASS;
  RegisterClassExA(&window_class);
  std::unique_ptr<MainWindow> made(new MainWindow());
  if (!made->make_parts(title)) {
    // Under wine that is a session without an X display; the system's
    // own words for it are no help there ("Invalid window handle").
    *why_not = "the system made no window (is there a display?): " +
               last_error_text();
    return nullptr;
  }
  return made;
}

bool MainWindow::make_parts(const std::string& title) {
  window_ = CreateWindowExA(0, WINDOW_CLASS, title.c_str(),
                            WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            orvex::INITIAL_WIDTH, orvex::INITIAL_HEIGHT,
                            nullptr, nullptr, module(), this);
  if (window_ == nullptr) return false;
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font_ = CreateFontIndirectA(&metrics.lfMessageFont);
  state_ = make_child("STATIC", orvex::NO_DATABASE_OPEN,
                      SS_CENTER | SS_CENTERIMAGE, STATE_ID);
  status_ = make_child(STATUSCLASSNAMEA, orvex::READY, SBARS_SIZEGRIP,
                       STATUS_ID);
  debug_label_ = make_child("STATIC", orvex::DEBUG_PANE_TITLE, SS_LEFT,
                            DEBUG_LABEL_ID);
  debug_pane_ = make_child("EDIT", "",
                           WS_BORDER | WS_VSCROLL | ES_MULTILINE |
                               ES_AUTOVSCROLL | ES_READONLY,
                           DEBUG_PANE_ID);
  if (!state_ || !status_ || !debug_label_ || !debug_pane_) return false;
  // A pane that keeps every line: the default limit is some 32 KB.
  SendMessageA(debug_pane_, EM_SETLIMITTEXT, 0, 0);
  lay_out();
  return true;
}

HWND MainWindow::make_child(const char* window_class, const char* text,
                            DWORD style, ControlId id) {
  HWND child = CreateWindowExA(
      0, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
      window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module(),
      nullptr);
  if (child != nullptr && font_ != nullptr) {
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  return child;
}

MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  if (font_ != nullptr) DeleteObject(font_);
  UnregisterClassA(WINDOW_CLASS, module());
}

// The state line fills what the debug pane and the status bar leave.
void MainWindow::lay_out() {
  RECT client;
  GetClientRect(window_, &client);
  SendMessageA(status_, WM_SIZE, 0, 0);
  int width = client.right;
  int bottom = client.bottom - height_of(status_);
  if (debug_visible_) {
    TEXTMETRICA metrics{};
    HDC context = GetDC(debug_label_);
    HGDIOBJ old = SelectObject(context, font_);
    GetTextMetricsA(context, &metrics);
    SelectObject(context, old);
    ReleaseDC(debug_label_, context);
    int label_height = metrics.tmHeight + LABEL_PADDING;
    int pane_height = bottom / DEBUG_PANE_SHARE;
    bottom -= pane_height;
    MoveWindow(debug_pane_, 0, bottom, width, pane_height, TRUE);
    bottom -= label_height;
    MoveWindow(debug_label_, LABEL_PADDING / 2, bottom + LABEL_PADDING / 2,
               width - LABEL_PADDING, label_height - LABEL_PADDING, TRUE);
  }
  MoveWindow(state_, 0, 0, width, bottom, TRUE);
}

void MainWindow::set_debug_visible(bool visible) {
  debug_visible_ = visible;
  ShowWindow(debug_label_, visible ? SW_SHOW : SW_HIDE);
  ShowWindow(debug_pane_, visible ? SW_SHOW : SW_HIDE);
  lay_out();
}

void MainWindow::ensure_default_menu() {
  if (accelerators_ != nullptr) return;
  HMENU file = CreatePopupMenu();
  std::string quit = std::string(orvex::QUIT_ITEM) + "\tCtrl+Q";
  AppendMenuA(file, MF_STRING, QUIT_ID, quit.c_str());
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file),
              orvex::FILE_MENU);
  SetMenu(window_, bar);
  ACCEL quit_key{FVIRTKEY | FCONTROL, 'Q', QUIT_ID};
  accelerators_ = CreateAcceleratorTableA(&quit_key, 1);
  lay_out();
}

void MainWindow::show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void MainWindow::dispatch(MSG& message) {
  if (accelerators_ != nullptr &&
      TranslateAcceleratorA(window_, accelerators_, &message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void MainWindow::process_events() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return;
    dispatch(message);
  }
}

// A closed window ends the loop with 0, as the Qt library's does.
std::int32_t MainWindow::exec(std::optional<int> close_after_ms) {
  if (close_after_ms) {
    SetTimer(window_, AUTOCLOSE_TIMER, static_cast<UINT>(*close_after_ms),
             nullptr);
  }
  MSG message;
  while (!close_requested_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
    dispatch(message);
  }
  return 0;
}

// The loop may be waiting for a message when the close arrives as a sent
// one (another program's WM_CLOSE), so a quit message wakes it.
void MainWindow::request_close() {
  KillTimer(window_, AUTOCLOSE_TIMER);
  close_requested_ = true;
  ShowWindow(window_, SW_HIDE);
  PostQuitMessage(0);
}

void MainWindow::log(const std::string& line) {
  int end = GetWindowTextLengthA(debug_pane_);
  std::string added = (end > 0 ? "\r\n" : "") + line;
  SendMessageA(debug_pane_, EM_SETSEL, static_cast<WPARAM>(end), end);
  SendMessageA(debug_pane_, EM_REPLACESEL, FALSE,
               reinterpret_cast<LPARAM>(added.c_str()));
}

std::string MainWindow::debug_text() const {
  std::string text;
  for (char c : text_of(debug_pane_)) {
    if (c != '\r') text += c;
  }
  return text;
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message,
                                       WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self =
      reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr && self->window_ == window) {
    switch (message) {
      case WM_SIZE:
        self->lay_out();
        return 0;
      case WM_CLOSE:
        self->request_close();
        return 0;
      case WM_TIMER:
        if (wparam == AUTOCLOSE_TIMER) self->request_close();
        return 0;
      case WM_COMMAND:
        if (LOWORD(wparam) == QUIT_ID) self->request_close();
        return 0;
    }
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

}  // namespace orvex::win32

std::unique_ptr<orvex::Gui> orvex::start_gui(const std::string& title,
                                             std::string* why_not) {
  return orvex::win32::MainWindow::create(title, why_not);
}
