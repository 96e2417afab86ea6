// The host's poll: every POLL_STEPS steps of the solver, counted afresh by
// each reset.
#include <gtest/gtest.h>

#include "runtime.h"
#include "runtime_fixture.h"
#include "solver.h"

namespace {

using namespace prolog;

int polls = 0;
void count_poll() { ++polls; }

// Each step answers an empty goal chain: one call of solve.
void take_steps(std::int32_t steps) {
  for (std::int32_t k = 0; k < steps; ++k) solve(NO_CELL);
}

using HostTest = prolog_test::RuntimeTest;

// Steps taken before a reset do not bring the next poll nearer.
TEST_F(HostTest, PollComesEveryPollStepsCountedFromAReset) {
  struct Row {
    int line;
    void (*reset)();
  };
  const Row rows[] = {
      {__LINE__, reset_query_state},
      {__LINE__, reset_runtime},
  };
  Host host = prolog_test::landing_host();
  host.poll = count_poll;
  set_host(host);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    take_steps(POLL_STEPS / 2 + 1);
    row.reset();
    polls = 0;
    take_steps(POLL_STEPS - 1);
    EXPECT_EQ(polls, 0);
    take_steps(1);
    EXPECT_EQ(polls, 1);
    take_steps(POLL_STEPS);
    EXPECT_EQ(polls, 2);
  }
}

}  // namespace
