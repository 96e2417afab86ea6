/*
 * Splits Markdown text into fenced blocks in one line-by-line pass, then turns a block's text into
 * what a test runs: a transcript for a session, a program's words and expected lines for a
 * command, or CR LF bytes for a console demo. The converters take only a block's text and share no
 * state with the splitter.
 */
#include "doc_blocks.h"

#include <sstream>

namespace doc_blocks {

namespace {

constexpr const char* FENCE = "```";
constexpr const char* BANNER_LINE = "Interactive PROLOG runtime";

std::string trimmed(const std::string& text) {
  const char* blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

bool is_fence(const std::string& line) { return line.rfind(FENCE, 0) == 0; }

// A closing fence: the backquotes at the start of the line and nothing
// after them but blanks.
bool is_closing_fence(const std::string& line) {
  // substr(3) drops the three backquotes, so "```  " closes a block and "```sh" does not; an
  // indented "  ```" fails is_fence and stays text.
  return is_fence(line) && trimmed(line.substr(3)).empty();
}

}  // namespace

std::vector<Block> fenced_blocks(const std::string& markdown) {
  std::vector<Block> blocks;
  std::istringstream lines(markdown);
  std::string line;
  bool inside = false;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!inside) {
      if (is_fence(line)) {
        // closed starts false and only a closing fence sets it, so a block the file ends inside
        // stays open.
        blocks.push_back({trimmed(line.substr(3)), number, "", false});
        inside = true;
      }
    } else if (is_closing_fence(line)) {
      blocks.back().closed = true;
      inside = false;
    } else {
      // getline drops each line's end, so "\n" is put back, also on a last line that had none.
      blocks.back().text += line + "\n";
    }
  }
  return blocks;
}

bool session_transcript(const std::string& block_text,
                        transcript::Transcript* out, std::string* error) {
  std::string text = block_text;
  std::string banner = std::string(BANNER_LINE) + "\n";
  if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
  // A `#! exit` line counts only at the start of the text or right after a newline; without one,
  // `#! eof` ends the input after the last line.
  bool ends_itself = text.rfind("#! exit ", 0) == 0 ||
                     text.find("\n#! exit ") != std::string::npos;
  if (!ends_itself) text += "#! eof\n";
  return transcript::parse(text, out, error, transcript::Spelling::LITERAL);
}

bool command_example(const std::string& block_text, Command* out,
                     std::string* error) {
  std::istringstream lines(block_text);
  std::string line;
  if (!std::getline(lines, line) || line.rfind("$ ", 0) != 0) {
    *error = "a command block starts with a line `$ PROGRAM ...`";
    return false;
  }
  std::istringstream words(line.substr(2));
  *out = Command{};
  // >> splits at runs of blanks, so "$  gui_db_app   --help " gives just two words.
  for (std::string word; words >> word;) out->words.push_back(word);
  if (out->words.empty()) {
    *error = "the command line names no program";
    return false;
  }
  while (std::getline(lines, line)) out->output.push_back(line);
  return true;
}

std::string with_crlf_lines(const std::string& block_text) {
  std::string bytes;
  std::istringstream lines(block_text);
  std::string line;
  while (std::getline(lines, line)) bytes += line + "\r\n";
  return bytes;
}

}  // namespace doc_blocks
