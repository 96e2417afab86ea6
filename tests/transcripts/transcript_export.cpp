// The transcript cases in forms that other readers take as they stand, so
// that the format has one reader (transcript.cpp):
//   transcript_export json CASES_DIR OUT_FILE
//     every case as {"NAME": {"steps": [{"before", "input"}], "after",
//     "exitCode"}}; each text is its bytes as the code points 0 to 255
//     (a latin1 string), an input of null the end of the input;
//   transcript_export seeds CASES_DIR OUT_DIR
//     one fuzz seed per case: its reads in order, each ending its own line.
#include "transcript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Case {
  std::string name;
  transcript::Transcript script;
};

bool read_cases(const fs::path& dir, std::vector<Case>* cases) {
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Case c{entry.path().stem().string(), {}};
    std::string error;
    if (!transcript::parse(text.str(), &c.script, &error)) {
      std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), error.c_str());
      return false;
    }
    cases->push_back(std::move(c));
  }
  std::sort(cases->begin(), cases->end(),
            [](const Case& a, const Case& b) { return a.name < b.name; });
  return true;
}

// A JSON string of the bytes, one code point per byte.
std::string json_text(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char byte : bytes) {
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    }
  }
  return out + "\"";
}

bool write_json(const std::vector<Case>& cases, const fs::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << "{";
  const char* case_separator = "\n";
  for (const Case& c : cases) {
    out << case_separator << json_text(c.name) << ": {\"steps\": [";
    const char* step_separator = "";
    for (const transcript::Step& step : c.script.steps) {
      out << step_separator << "\n  {\"before\": " << json_text(step.expected_before)
          << ", \"input\": " << (step.close_input ? "null" : json_text(step.input)) << "}";
      step_separator = ",";
    }
    out << "],\n  \"after\": " << json_text(c.script.expected_after)
        << ", \"exitCode\": " << c.script.exit_code << "}";
    case_separator = ",\n";
  }
  out << "\n}\n";
  return static_cast<bool>(out);
}

bool write_seeds(const std::vector<Case>& cases, const fs::path& dir) {
  fs::create_directories(dir);
  for (const Case& c : cases) {
    std::ofstream out(dir / c.name, std::ios::binary);
    for (const transcript::Step& step : c.script.steps) {
      if (step.close_input) break;
      out << step.input;
      if (step.input.empty() || step.input.back() != '\n') out << '\n';
    }
    if (!out) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string form = argc == 4 ? argv[1] : "";
  if (form != "json" && form != "seeds") {
    std::fprintf(stderr, "usage: %s json CASES_DIR OUT_FILE | seeds CASES_DIR OUT_DIR\n",
                 argv[0]);
    return 2;
  }
  std::vector<Case> cases;
  if (!read_cases(argv[2], &cases)) return 1;
  const bool written = form == "json" ? write_json(cases, argv[3]) : write_seeds(cases, argv[3]);
  if (!written) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
