// What the main window shows and how large it starts, the same in every
// build with a window.
#pragma once

namespace orvex {

// Room for the state line and a debug pane of a dozen lines.
inline constexpr int INITIAL_WIDTH = 720;
inline constexpr int INITIAL_HEIGHT = 480;

// The middle of the window before any database has been opened.
inline constexpr char NO_DATABASE_OPEN[] = "No database open";
// The status bar from the start until something is reported.
inline constexpr char READY[] = "Ready";
// The status bar once the program has done its own work.
inline constexpr char PROGRAM_FINISHED[] =
    "Program finished - close the window to exit";
inline constexpr char DEBUG_PANE_TITLE[] = "Debug";
inline constexpr char FILE_MENU[] = "&File";
inline constexpr char QUIT_ITEM[] = "&Quit";
// Starts each failure's line in the debug pane.
inline constexpr char ERROR_PREFIX[] = "error: ";
// Starts the line on the standard error when no window can be opened.
inline constexpr char NO_WINDOW_PREFIX[] = "orvexqt5: no window can be opened: ";

}  // namespace orvex
