// The part of libedit's interface that the line editor uses, bound at run
// time: the program loads libedit.so.2 only once a person types at a
// terminal, so a run on a pipe or a file maps the C library alone, and the
// program still runs, reading the terminal's own line input, where libedit
// is not installed. The numbers are libedit's own (its header histedit.h),
// fixed for its soname 2; tests/terminal/libedit_interface_check.cpp
// compares them with that header wherever it is installed.
#pragma once

#include <cstdio>

namespace os::libedit {

struct EditLine;  // an editor
struct History;   // a list of earlier lines
struct HistEvent {
  int num;
  const char* str;
};

// Operations of el_set, with the arguments that follow them.
namespace editor_op {
constexpr int PROMPT = 0;   // const char* (*)(EditLine*)
constexpr int EDITOR = 2;   // const char* name
constexpr int SIGNAL = 3;   // int on
constexpr int BIND = 4;     // const char* keys, const char* command, nullptr
constexpr int HIST = 10;    // the history function, History*
constexpr int GETCFN = 13;  // int (*)(EditLine*, wchar_t*)
}  // namespace editor_op

// Operations of history, with the arguments that follow them.
namespace history_op {
constexpr int SETSIZE = 1;     // int lines
constexpr int LAST = 4;        // (none): go to the oldest line
constexpr int PREV = 5;        // (none): go to the next newer line
constexpr int ENTER = 10;      // const char* line
constexpr int SETUNIQUE = 20;  // int on: a line equal to the last is dropped
}  // namespace history_op

// The library's entries in use.
struct Library {
  EditLine* (*el_init)(const char* program, std::FILE* in, std::FILE* out,
                       std::FILE* errors);
  int (*el_set)(EditLine* editor, int op, ...);
  const char* (*el_gets)(EditLine* editor, int* count);
  History* (*history_init)();
  int (*history)(History* lines, HistEvent* event, int op, ...);
};

// Loads libedit.so.2 and binds every entry of `library`; false, with
// `library` untouched, when it is not installed or lacks an entry.
bool load(Library* library);

}  // namespace os::libedit
