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

// Parses a transcript file's text; `error` receives the reason on failure.
bool parse(const std::string& text, Transcript* out, std::string* error);

// The full output the runtime is expected to write.
std::string expected_output(const Transcript& t);

// Bytes made printable for failure messages: CR as \r, LF as \n, others hex.
std::string escape(const std::string& bytes);

}  // namespace transcript
