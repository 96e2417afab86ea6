// The write calls the built runtime makes, seen through a console that
// records each call: natively a SOCK_SEQPACKET socket on its standard
// output, where each write() arrives as one record, one of no bytes
// included; under wine a message-mode pipe, where each WriteFile arrives
// as one message (prolog_runtime_write_recorder.exe beside the program).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

using test_support::ExitStatus;

struct Recorded {
  std::vector<std::string> writes;
  ExitStatus status;
};

// Runs the runtime with `input` as its one read, then the end of input.
// The socket's writing end stays open here too, so that the records are
// read after the runtime has ended and an empty one is never taken for the
// end; the session is small enough for the socket to hold every record.
Recorded recorded_natively(const std::string& input) {
  Recorded run;
  int records[2];
  int to_runtime[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, records) != 0 || pipe(to_runtime) != 0) {
    ADD_FAILURE() << "no socket pair or pipe";
    return run;
  }
  test_support::write_all(to_runtime[1], input);
  close(to_runtime[1]);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(to_runtime[0], STDIN_FILENO);
    dup2(records[1], STDOUT_FILENO);
    close(to_runtime[0]);
    close(records[0]);
    close(records[1]);
    test_support::exec_command(
        test_support::program_command("prolog_runtime", "prolog_runtime"));
  }
  close(to_runtime[0]);
  run.status = test_support::wait_for_exit(pid, std::chrono::seconds(60));
  char buffer[8192];
  for (;;) {
    ssize_t got = recv(records[0], buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0) break;
    run.writes.emplace_back(buffer, static_cast<std::size_t>(got));
  }
  close(records[0]);
  close(records[1]);
  return run;
}

// The recorder writes each message as "LENGTH:BYTES\n".
Recorded recorded_under_launcher(const std::string& input) {
  Recorded run;
  test_support::RunResult result = test_support::run_to_end(
      test_support::program_command("prolog_runtime", "prolog_runtime_write_recorder"),
      input);
  run.status = result.status;
  const std::string& out = result.output;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t colon = out.find(':', at);
    if (colon == std::string::npos) break;
    std::size_t length = std::strtoul(out.c_str() + at, nullptr, 10);
    run.writes.push_back(out.substr(colon + 1, length));
    at = colon + 1 + length + 1;
  }
  return run;
}

Recorded recorded(const std::string& input) {
  return test_support::programs_are_launched() ? recorded_under_launcher(input)
                                               : recorded_natively(input);
}

// Every text is one write the moment it is made, and an empty text, here
// the empty name of the atom '', is still one write of no bytes.
TEST(RuntimeWrites, EachTextIsOneWriteAndAnEmptyOneWritesNoBytes) {
  Recorded run = recorded("write(''), write(a), write(''), nl.\n");
  EXPECT_EQ(test_support::describe(run.status), "exit 0");
  EXPECT_EQ(run.writes, (std::vector<std::string>{"Interactive PROLOG runtime", "\r\n",
                                                  "?- ", "", "a", "", "\r\n",
                                                  "true.\r\n", "?- "}));
}

}  // namespace
