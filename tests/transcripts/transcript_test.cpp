// Runs every transcript file against the built prolog_runtime: each typed
// line is delivered as one read once the runtime has prompted for it, and
// the whole output and the exit code must match exactly. A signal or an
// unexpected exit code fails a case even when the output matched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "transcript.h"

namespace {

namespace fs = std::filesystem;
using test_support::ChildProcess;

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

std::chrono::milliseconds step_timeout() {
  // Programs started through a launcher (wine) start and run far slower.
  return test_support::programs_are_launched() ? std::chrono::seconds(90)
                                               : std::chrono::seconds(20);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class TranscriptTest : public testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, RuntimeWritesExactly) {
  const fs::path file = fs::path(TRANSCRIPT_DIR) / (GetParam() + ".txt");
  transcript::Transcript script;
  std::string error;
  ASSERT_TRUE(transcript::parse(read_file(file), &script, &error)) << error;

  ChildProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime"));
  std::string expected_so_far;
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const transcript::Step& step = script.steps[i];
    expected_so_far += step.expected_before;
    // The runtime has read everything sent so far once it prompts again;
    // output that already differs need not be waited for.
    bool prompted = runtime.read_until(
        [&](const std::string& out) {
          bool diverged = expected_so_far.compare(0, out.size(), out) != 0;
          return ends_with(out, "?- ") &&
                 (diverged || out.size() >= expected_so_far.size());
        },
        step_timeout());
    if (!prompted) {
      ADD_FAILURE() << "no prompt before step " << i + 1 << "; output so far:\n"
                    << transcript::escape(runtime.output());
      break;
    }
    if (step.close_input) {
      runtime.close_input();
    } else {
      runtime.write_input(step.input);
    }
  }
  runtime.close_input();
  runtime.read_all(step_timeout());
  test_support::ExitStatus status = runtime.wait(step_timeout());

  EXPECT_EQ(transcript::escape(runtime.output()),
            transcript::escape(transcript::expected_output(script)));
  EXPECT_TRUE(status.exited && status.code == script.exit_code)
      << "expected exit " << script.exit_code << ", got "
      << test_support::describe(status);
}

INSTANTIATE_TEST_SUITE_P(Transcripts, TranscriptTest,
                         testing::ValuesIn(transcript_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
