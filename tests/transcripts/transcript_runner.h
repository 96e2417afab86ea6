// Drives the built prolog_runtime through a transcript's steps, one read
// per step, each sent once the runtime has prompted for it.
#pragma once

#include <string>

#include "child_process.h"
#include "transcript.h"

namespace transcript {

struct RunResult {
  std::string output;
  test_support::ExitStatus status;
  std::string problem;  // empty, or why a step could not be sent
};

RunResult run_transcript(const Transcript& script);

// A transcript of typed lines whose output is not spelled out: each line
// is sent after the next prompt, whatever came before it.
Transcript lines_only(const std::vector<std::string>& lines);

}  // namespace transcript
