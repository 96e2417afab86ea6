// Runs every transcript file against the built prolog_runtime: each typed
// line is delivered as one read once the runtime has prompted for it, and
// the whole output and the exit code must match exactly. A signal or an
// unexpected exit code fails a case even when the output matched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "transcript_runner.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> transcript_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TRANSCRIPT_DIR)) {
    if (entry.path().extension() == ".txt") {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TranscriptTest : public testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, RuntimeWritesExactly) {
  const fs::path file = fs::path(TRANSCRIPT_DIR) / (GetParam() + ".txt");
  transcript::Transcript script;
  std::string error;
  ASSERT_TRUE(transcript::parse(read_file(file), &script, &error)) << error;

  transcript::RunResult run = transcript::run_transcript(script);
  EXPECT_EQ(run.problem, "") << transcript::escape(run.output);
  EXPECT_EQ(transcript::escape(run.output),
            transcript::escape(transcript::expected_output(script)));
  EXPECT_TRUE(run.status.exited && run.status.code == script.exit_code)
      << "expected exit " << script.exit_code << ", got "
      << test_support::describe(run.status);
}

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptTest,
                         testing::ValuesIn(transcript_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
