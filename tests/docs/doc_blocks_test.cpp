// The extraction of the guides' example blocks: which lines make a block,
// and what a session block expects of the runtime.
#include "doc_blocks.h"

#include <gtest/gtest.h>

namespace {

// Blocks collapsed into one line each: kind@line[text] (+ "open" if unclosed).
std::string summary(const std::string& markdown) {
  std::string out;
  for (const doc_blocks::Block& b : doc_blocks::fenced_blocks(markdown)) {
    out += b.kind + "@" + std::to_string(b.line) + "[" + b.text + "]";
    if (!b.closed) out += "open";
    out += ";";
  }
  return out;
}

TEST(FencedBlocks, FindsEachBlockWithItsKindAndLine) {
  struct Row {
    int line;
    std::string markdown;
    std::string expected;
  } rows[] = {
      {__LINE__, "text\n", ""},
      {__LINE__, "```session\n?- true.\ntrue.\n```\n", "session@1[?- true.\ntrue.\n];"},
      {__LINE__, "a\n\n``` session \nx\n```\nb\n```sh\ny\n```\n",
       "session@3[x\n];sh@7[y\n];"},
      {__LINE__, "```\n```\n", "@1[];"},
      {__LINE__, "```session\n?- a.\n", "session@1[?- a.\n]open;"},
      // An indented fence is text of the block, not its end.
      {__LINE__, "```text\n  ```\n```\n", "text@1[  ```\n];"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(summary(row.markdown), row.expected);
  }
}

TEST(SessionTranscript, ExpectsBannerPromptsAndEnd) {
  const std::string B = "Interactive PROLOG runtime\r\n";
  struct Row {
    int line;
    std::string block;
    std::string expected_output;
    int exit_code;
  } rows[] = {
      // The input ends after the last line: one more prompt, exit 0.
      {__LINE__, "?- true.\ntrue.\n", B + "?- true.\r\n?- ", 0},
      // A leading banner line is the banner, not a second one.
      {__LINE__, "Interactive PROLOG runtime\n?- fail.\nfalse.\n",
       B + "?- false.\r\n?- ", 0},
      // A session that ends itself expects no last prompt.
      {__LINE__, "?- write(x), halt.\nx\n#! exit 0\n", B + "?- x\r\n", 0},
      {__LINE__, "?- halt.\n#! exit 0\n", B + "?- ", 0},
      // Backslashes are the bytes typed.
      {__LINE__, "?- a \\= b.\ntrue.\n", B + "?- true.\r\n?- ", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    transcript::Transcript script;
    std::string error;
    ASSERT_TRUE(doc_blocks::session_transcript(row.block, &script, &error))
        << error;
    EXPECT_EQ(transcript::escape(transcript::expected_output(script)),
              transcript::escape(row.expected_output));
    EXPECT_EQ(script.exit_code, row.exit_code);
  }
}

TEST(SessionTranscript, TypedBackslashReachesTheRuntimeUnchanged) {
  transcript::Transcript script;
  std::string error;
  ASSERT_TRUE(doc_blocks::session_transcript("?- X = 'a\\b'.\nX = a\\b.\n",
                                             &script, &error));
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[0].input, "X = 'a\\b'.\n");
  EXPECT_TRUE(script.steps[1].close_input);
}

TEST(ConsoleDemoBlock, EveryLineEndsInCrLf) {
  EXPECT_EQ(doc_blocks::with_crlf_lines("a\n\nb c\n"), "a\r\n\r\nb c\r\n");
  EXPECT_EQ(doc_blocks::with_crlf_lines(""), "");
}

TEST(CommandBlock, FirstLineIsTheCommandTheRestItsOutput) {
  struct Row {
    int line;
    std::string block;
    bool read;
    std::vector<std::string> words;
    std::vector<std::string> output;
  };
  const Row rows[] = {
      {__LINE__, "$ console_demo --version\nconsole_demo 1.0.0\n", true,
       {"console_demo", "--version"}, {"console_demo 1.0.0"}},
      {__LINE__, "$  gui_db_app   --help \nUsage: x\n\n  --help\n", true,
       {"gui_db_app", "--help"}, {"Usage: x", "", "  --help"}},
      {__LINE__, "$ prolog_runtime\n", true, {"prolog_runtime"}, {}},
      // No command, or none named.
      {__LINE__, "console_demo --version\n", false, {}, {}},
      {__LINE__, "$ \nout\n", false, {}, {}},
      {__LINE__, "", false, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    doc_blocks::Command command;
    std::string error;
    ASSERT_EQ(doc_blocks::command_example(row.block, &command, &error), row.read)
        << error;
    if (!row.read) continue;
    EXPECT_EQ(command.words, row.words);
    EXPECT_EQ(command.output, row.output);
  }
}

}  // namespace
