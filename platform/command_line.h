// The command line of the three programs. Each takes no arguments of its
// own and answers the two every command answers: --help (what it is and
// how to start it) and --version (the project's version).
//
// Invariants:
//  1. Without arguments nothing is written and nothing else is done, so a
//     plain start stays exactly what it was.
//  2. --help and --version write their text to the standard output and end
//     the process with exit code 0; the first of them on the line decides.
//     When that text cannot be written (a full disk, a closed standard
//     output) one line on the standard error says so and the exit code is
//     1 instead.
//  3. Any other arguments get one line on the standard error saying they
//     are not used, and the program then goes on as without them.
//  4. These texts end their lines as the system's own text files do: LF on
//     POSIX systems, CR LF on Windows. (The programs' own output keeps its
//     CR LF everywhere; it is another matter.)
#pragma once

namespace os {

struct ProgramInfo {
  const char* name;     // as the user starts it, e.g. "prolog_runtime"
  const char* summary;  // one sentence: what the program does
  const char* guidance = nullptr;  // a further paragraph of --help, or none
};

// Answers the command line as the invariants say. Call it first in main.
void answer_command_line(int argc, char** argv, const ProgramInfo& program);

// Gives a program that has no standard output or error (a Windows GUI
// program started from a console) those of the console it was started
// from, so that what it writes there is seen. Nothing on POSIX systems,
// where every program has them.
void attach_parent_console();

}  // namespace os
