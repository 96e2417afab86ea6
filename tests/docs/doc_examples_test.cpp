// Runs every example of the user guides in docs/ against the built
// programs: a `session` block through a fresh prolog_runtime, one read per
// typed line, a `console_demo` block against console_demo's output, byte
// for byte with CR LF line ends, and a `command` block against what a
// program started with arguments writes; the exit code too. A guide whose
// example no longer matches the program fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "child_process.h"
#include "doc_blocks.h"
#include "transcript_runner.h"

namespace {

namespace fs = std::filesystem;

// Kinds of block that show no run of a program and are not checked:
// commands to type in a shell, and plain text such as file contents.
const std::set<std::string> SHOWN_ONLY_KINDS = {"sh", "text"};
const std::set<std::string> CHECKED_KINDS = {"session", "console_demo",
                                             "command"};

struct Example {
  std::string guide;  // file name in docs/
  doc_blocks::Block block;
};

// Names the example in gtest's messages instead of dumping its bytes.
void PrintTo(const Example& example, std::ostream* out) {
  *out << example.guide << ":" << example.block.line;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> guides() {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(DOCS_DIR)) {
    if (entry.path().extension() == ".md") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::vector<Example> examples() {
  std::vector<Example> found;
  for (const fs::path& guide : guides()) {
    for (const doc_blocks::Block& block :
         doc_blocks::fenced_blocks(read_file(guide))) {
      if (CHECKED_KINDS.count(block.kind)) {
        found.push_back({guide.filename().string(), block});
      }
    }
  }
  return found;
}

void expect_exit(const test_support::ExitStatus& status, int code) {
  EXPECT_TRUE(status.exited && status.code == code)
      << "expected exit " << code << ", got " << test_support::describe(status);
}

class DocExampleTest : public testing::TestWithParam<Example> {};

TEST_P(DocExampleTest, ProgramWritesExactly) {
  const Example& example = GetParam();
  SCOPED_TRACE(example.guide + ":" + std::to_string(example.block.line));
  ASSERT_TRUE(example.block.closed) << "the block has no closing fence";
  if (example.block.kind == "session") {
    transcript::Transcript script;
    std::string error;
    ASSERT_TRUE(doc_blocks::session_transcript(example.block.text, &script,
                                               &error))
        << error;
    transcript::RunResult run = transcript::run_transcript(script);
    EXPECT_EQ(run.problem, "") << transcript::escape(run.output);
    EXPECT_EQ(transcript::escape(run.output),
              transcript::escape(transcript::expected_output(script)));
    expect_exit(run.status, script.exit_code);
  } else if (example.block.kind == "command") {
    doc_blocks::Command command;
    std::string error;
    ASSERT_TRUE(doc_blocks::command_example(example.block.text, &command, &error))
        << error;
    // Each program lies in the build folder of its own name.
    std::vector<std::string> words =
        test_support::program_command(command.words[0], command.words[0]);
    words.insert(words.end(), command.words.begin() + 1, command.words.end());
    test_support::RunResult run = test_support::run_keeping_errors(words);
    // Lines end as the system's text does (command_line.h).
    std::string line_end = test_support::programs_are_launched() ? "\r\n" : "\n";
    std::string expected;
    for (const std::string& line : command.output) expected += line + line_end;
    EXPECT_EQ(transcript::escape(run.output), transcript::escape(expected));
    EXPECT_EQ(run.errors, "");
    expect_exit(run.status, 0);
  } else {
    test_support::RunResult run = test_support::run_to_end(
        test_support::program_command("console_demo", "console_demo"));
    EXPECT_EQ(transcript::escape(run.output),
              transcript::escape(doc_blocks::with_crlf_lines(example.block.text)));
    expect_exit(run.status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Guides, DocExampleTest, testing::ValuesIn(examples()),
    [](const testing::TestParamInfo<Example>& info) {
      std::string stem = fs::path(info.param.guide).stem().string();
      std::replace_if(stem.begin(), stem.end(),
                      [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                      '_');
      return stem + "_line_" + std::to_string(info.param.block.line);
    });

// A misspelt kind would leave an example silently unchecked.
TEST(DocBlocks, EveryBlockOfTheGuidesHasAKnownKind) {
  for (const fs::path& guide : guides()) {
    for (const doc_blocks::Block& block :
         doc_blocks::fenced_blocks(read_file(guide))) {
      SCOPED_TRACE(guide.filename().string() + ":" + std::to_string(block.line));
      EXPECT_TRUE(CHECKED_KINDS.count(block.kind) ||
                  SHOWN_ONLY_KINDS.count(block.kind))
          << "unknown block kind '" << block.kind << "'";
      EXPECT_TRUE(block.closed);
    }
  }
}

}  // namespace
