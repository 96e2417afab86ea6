// The example blocks of the user guides: fenced blocks of Markdown whose
// info string names what they show, taken out so the tests can run them.
// See README.md beside this file for the forms.
#pragma once

#include <string>
#include <vector>

#include "transcript.h"

namespace doc_blocks {

struct Block {
  std::string kind;   // the info string after the opening fence, trimmed
  int line = 0;       // line number of the opening fence, from 1
  std::string text;   // the lines between the fences, each ending in "\n"
  bool closed = true; // false when the file ends before the closing fence
};

// Every fenced block of `markdown`, in order. A fence is a line starting
// with three backquotes; the block ends at the next line that is only the
// three backquotes.
std::vector<Block> fenced_blocks(const std::string& markdown);

// A `session` block as a transcript: the lines read literally; a first line
// that is the banner stands for the banner the transcript always expects;
// unless a `#! exit` line says how the session ends, the input ends after
// the last line and the runtime's last prompt is expected.
bool session_transcript(const std::string& block_text,
                        transcript::Transcript* out, std::string* error);

// A `console_demo` block as the exact bytes the program writes: each line
// followed by CR LF.
std::string with_crlf_lines(const std::string& block_text);

// A `command` block: a first line `$ PROGRAM ARGUMENT...` (words split at
// blanks) and the lines PROGRAM writes on its standard output.
struct Command {
  std::vector<std::string> words;   // the program's name, then its arguments
  std::vector<std::string> output;  // its lines, without their ends
};
bool command_example(const std::string& block_text, Command* out,
                     std::string* error);

}  // namespace doc_blocks
