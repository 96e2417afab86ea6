// The history file: the lines typed at the terminal, kept across runs, one
// line per entry, oldest first. It is $PROLOG_RUNTIME_HISTORY when that is
// set (set and empty: no file, the history lasts for the run only),
// otherwise ~/.prolog_runtime_history.
//
// Invariants:
//  1. Nothing is ever written into the file at that path, and a symbolic
//     link there is never followed: a save writes a new file beside it
//     (made with O_EXCL under a name of its own, mode 0600, or the mode of
//     the file it replaces) and renames it over the path. A kill at any
//     moment leaves the old file or the new one, whole, and a file the
//     runtime did not make keeps its bytes and its mode.
//  2. A path that is not a regular file (a FIFO, a device, a folder, a
//     symbolic link) is never opened, so nothing blocks or reads without
//     end: the history is then kept for the run only, and one line on
//     standard error says why. A file that cannot be read or written is
//     given up the same way.
//  3. Loading reads no more of the file than its last HISTORY_LINES lines
//     of the longest kept length fill, and skips lines longer than that.
#pragma once

#include <cstdint>

namespace os::posix {

// A few hundred lines: last week's queries are still there, and writing
// the whole file after each line stays cheap.
constexpr int HISTORY_LINES = 500;

// Chooses the file and hands its last lines of at most `longest_line`
// bytes, oldest first, to `keep`, each without its LF and ended by a NUL.
void load_history(std::uint32_t longest_line, void (*keep)(const char* line));

// Makes the `count` lines, oldest first, the whole of the file; does
// nothing when the history is not kept in a file.
void save_history(const char* const* lines, int count);

}  // namespace os::posix
