#include "transcript_runner.h"

namespace transcript {

namespace {

std::chrono::milliseconds step_timeout() {
  // Programs started through a launcher (wine) start and run far slower.
  return test_support::programs_are_launched() ? std::chrono::seconds(90)
                                               : std::chrono::seconds(20);
}

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

RunResult run_transcript(const Transcript& script) {
  test_support::ChildProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime"));
  RunResult result;
  std::string expected_so_far;
  std::size_t output_at_last_send = 0;
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const Step& step = script.steps[i];
    expected_so_far += step.expected_before;
    // The runtime has read everything sent so far once it prompts again
    // after the last send; output that already differs from the expected
    // output need not be waited for any further.
    bool prompted = runtime.read_until(
        [&](const std::string& out) {
          bool diverged = expected_so_far.compare(0, out.size(), out) != 0;
          return out.size() > output_at_last_send && ends_with(out, "?- ") &&
                 (diverged || out.size() >= expected_so_far.size());
        },
        step_timeout());
    if (!prompted) {
      result.problem = "no prompt before step " + std::to_string(i + 1);
      break;
    }
    if (step.close_input) {
      runtime.close_input();
    } else {
      runtime.write_input(step.input);
    }
    output_at_last_send = runtime.output().size();
  }
  runtime.close_input();
  runtime.read_all(step_timeout());
  result.status = runtime.wait(step_timeout());
  result.output = runtime.output();
  return result;
}

Transcript lines_only(const std::vector<std::string>& lines) {
  Transcript script;
  for (const std::string& line : lines) script.steps.push_back({"", line + "\n"});
  return script;
}

}  // namespace transcript
