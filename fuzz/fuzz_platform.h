// The platform as the fuzz entry runs the runtime on it: every input is
// answered in-process, so the entries of the platform's table that would
// end the process, read a terminal, map memory or start a thread are
// replaced (fuzz_platform.cpp).
#pragma once

namespace fuzz::platform {

// Replaces the entries. REQUIRES: called once, before setup_runtime.
void install();

}  // namespace fuzz::platform
