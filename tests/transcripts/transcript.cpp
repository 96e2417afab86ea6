/*
 * Turns transcript text into a list of steps. expanded_lines first applies the repeat directives.
 * parse then gathers output lines into a pending string that starts with the banner. Each prompt
 * line, or "#! eof", closes a step whose expected output is that pending text plus the prompt, and
 * whatever is still pending at the end becomes expected_after. expected_output joins the steps
 * back into one stream, and escape makes bytes readable in failure messages.
 */
#include "transcript.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace transcript {

namespace {

constexpr const char* BANNER = "Interactive PROLOG runtime\r\n";
constexpr const char* PROMPT = "?- ";

// Gives -1 for a character that is not a hex digit, so the \x case can reject it.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes escapes; `ends_line` turns false when the text ends in \c.
bool unescape(const std::string& text, std::string* out, bool* ends_line,
              std::string* error) {
  *ends_line = true;
  out->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (++i == text.size()) {
      *error = "a backslash ends the line: " + text;
      return false;
    }
    switch (text[i]) {
      case '\\': out->push_back('\\'); break;
      case 'r': out->push_back('\r'); break;
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        // Each index is checked before it is read, so a short "\x4" at the end of a line gives -1
        // and an error instead of reading past the text.
        int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
          *error = "bad \\x escape: " + text;
          return false;
        }
        out->push_back(static_cast<char>(high * 16 + low));
        i += 2;
        break;
      }
      case '*': {
        // \*N{TEXT}: TEXT, taken as it stands, N times over.
        std::size_t open = text.find('{', i);
        std::size_t close = open == std::string::npos ? open : text.find('}', open);
        char* end = nullptr;
        // The count starts just after '*', and the check below requires its digits to stop exactly
        // at '{'. So "\*3{ab}" gives "ababab", "\*3x{ab}" fails, and "\*{ab}" repeats zero times.
        // TEXT cannot itself contain '}'.
        unsigned long times = std::strtoul(text.c_str() + i + 1, &end, 10);
        if (close == std::string::npos || end != text.c_str() + open) {
          *error = "bad \\* repeat: " + text;
          return false;
        }
        for (unsigned long n = 0; n < times; ++n) {
          out->append(text, open + 1, close - open - 1);
        }
        // The loop's ++i then resumes just past the '}'.
        i = close;
        break;
      }
      case 'c':
        if (i + 1 != text.size()) {
          *error = "\\c must end the line: " + text;
          return false;
        }
        *ends_line = false;
        break;
      default:
        *error = std::string("unknown escape \\") + text[i] + ": " + text;
        return false;
    }
  }
  return true;
}

// The transcript's lines, each "#! repeat N" and the line after it
// replaced by N copies of that line.
std::vector<std::string> expanded_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  int copies = 1;
  while (std::getline(lines, line)) {
    if (line.rfind("#! repeat ", 0) == 0) {
      copies = std::atoi(line.c_str() + 10);
      continue;
    }
    out.insert(out.end(), copies, line);
    copies = 1;
  }
  return out;
}

}  // namespace

bool parse(const std::string& text, Transcript* out, std::string* error,
           Spelling spelling) {
  auto decode = [&](const std::string& line, std::string* bytes,
                    bool* ends_line) {
    if (spelling == Spelling::ESCAPED) {
      return unescape(line, bytes, ends_line, error);
    }
    *bytes = line;
    *ends_line = true;
    return true;
  };
  *out = Transcript{};
  std::string pending = BANNER;
  for (const std::string& line : expanded_lines(text)) {
    // This must come before the general '#' skip below, or exit lines would be ignored as
    // comments.
    if (line.rfind("#! exit ", 0) == 0) {
      out->exit_code = std::atoi(line.c_str() + 8);
    } else if (line == "#! eof") {
      // An end-of-input step sends no bytes. Its close flag tells the runner to close the
      // runtime's input instead.
      out->steps.push_back({pending + PROMPT, "", true});
      pending.clear();
    } else if (!line.empty() && line[0] == '#') {
      continue;
    } else if (line.rfind(PROMPT, 0) == 0) {
      std::string input;
      bool ends_line;
      // The three prompt bytes are dropped. A newline is added unless the line ends in \c, so "?-
      // foo.\c" sends just "foo.".
      if (!decode(line.substr(3), &input, &ends_line)) return false;
      if (ends_line) input += "\n";
      out->steps.push_back({pending + PROMPT, input, false});
      pending.clear();
    } else {
      std::string bytes;
      bool ends_line;
      if (!decode(line, &bytes, &ends_line)) return false;
      pending += bytes;
      // Output lines are expected to end in CRLF unless they end in \c.
      if (ends_line) pending += "\r\n";
    }
  }
  out->expected_after = pending;
  return true;
}

std::string expected_output(const Transcript& t) {
  std::string all;
  for (const Step& step : t.steps) all += step.expected_before;
  return all + t.expected_after;
}

std::string escape(const std::string& bytes) {
  static const char* HEX = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      // A real line break follows each \n, so long output splits into readable lines in messages.
      out += "\\n\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace transcript
