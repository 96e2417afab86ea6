// The history file: the lines typed at the terminal, kept across runs, one
// line per entry, oldest first. It is $PROLOG_RUNTIME_HISTORY when that is
// set (set and empty: no file, the history lasts for the run only),
// otherwise ~/.prolog_runtime_history. Several sessions may share it, as
// shells share theirs: each line is added to what the file holds at that
// moment, so every session's lines stay, in the order they were entered.
//
// Invariants:
//  1. Nothing is ever written into the file at that path, and a symbolic
//     link there is never followed: a save writes a new file beside it
//     (made with O_EXCL under a name of its own, with the mode, owner and
//     group of the file it replaces, or mode 0600) and renames it over the
//     path. A kill at any moment leaves the old file or the new one,
//     whole, and a file the runtime did not make keeps its bytes and its
//     mode.
//  2. A path that is not a regular file (a FIFO, a device, a folder, a
//     symbolic link) is never opened, so nothing blocks or reads without
//     end: the history is then kept for the run only, and one line on
//     standard error says why. A file that cannot be read, that the user
//     may not write, or whose owner a save could not keep, is given up the
//     same way, and left as it is.
//  3. Saves of one file by several sessions take turns (an advisory lock
//     on the file, and a check that the file locked is still the one at
//     the path), so no session's line is lost to another's save.
//  4. Reading the file reads no more of it than its last HISTORY_LINES
//     lines of the longest kept length fill, and skips lines longer than
//     that.
#pragma once

#include <cstdint>

namespace os::posix {

// A few hundred lines: last week's queries are still there, and writing
// the whole file after each line stays cheap.
constexpr int HISTORY_LINES = 500;

// Chooses the file and hands its last lines of at most `longest_line`
// bytes, oldest first, to `keep`, each without its LF and ended by a NUL.
void load_history(std::uint32_t longest_line, void (*keep)(const char* line));

// The longest line, in bytes, the history keeps: load_history's
// `longest_line`, or less where one save could not hold it.
std::uint32_t longest_history_line();

// Adds `line` (without its LF) after the lines the file holds now, those
// other sessions added included, keeping the last HISTORY_LINES; a line
// equal to the file's last one is not added again. Does nothing when the
// history is not kept in a file.
void add_to_history_file(const char* line);

}  // namespace os::posix
