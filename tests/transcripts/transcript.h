// A transcript: the lines typed into the runtime and the exact bytes it is
// expected to write, parsed from the text format described in README.md.
#pragma once

#include <string>
#include <vector>

namespace transcript {

struct Step {
  std::string expected_before;  // output expected before this input
  std::string input;            // one read's worth of bytes
  bool close_input = false;     // instead of input: end the input here
};

struct Transcript {
  std::vector<Step> steps;
  std::string expected_after;  // output expected after the last step
  int exit_code = 0;
};

// How the bytes of a line are spelled: with the escapes of the transcript
// files (\\, \r, \n, \t, \xHH, a trailing \c), or literally, as in the
// user guides, where a backslash is the byte a user types.
enum class Spelling { ESCAPED, LITERAL };

// Parses a transcript's text; `error` receives the reason on failure.
bool parse(const std::string& text, Transcript* out, std::string* error,
           Spelling spelling = Spelling::ESCAPED);

// The full output the runtime is expected to write.
std::string expected_output(const Transcript& t);

// Bytes made printable for failure messages: CR as \r, LF as \n, others hex.
std::string escape(const std::string& bytes);

}  // namespace transcript
