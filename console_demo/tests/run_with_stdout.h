// Starts a program with its standard output on a descriptor the test chose
// (a file, a pipe without a reader), which ChildProcess does not offer.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "child_process.h"

// Runs `command` to its end with standard output on `fd` and SIGPIPE at its
// default action, as a shell leaves it; kills it after `timeout`.
test_support::ExitStatus run_with_stdout(
    const std::vector<std::string>& command, int fd,
    std::chrono::milliseconds timeout = std::chrono::seconds(60));
