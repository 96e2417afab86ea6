// A runtime set up on the in-memory console, fresh for every test: reset
// as at start, nothing written or queued, and a capacity that runs out
// lands back in exhausted_by (exit_landing.h) instead of ending the test
// process (landing_host).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "arena.h"
#include "console.h"
#include "exhausted.h"
#include "runtime.h"
#include "solver.h"
#include "fake_console.h"

namespace prolog {
// Lets a failed expectation name the capacity.
void PrintTo(Capacity which, std::ostream* out);
}  // namespace prolog

namespace prolog_test {

// The AtomId of `name`, interned if it is new.
prolog::AtomId atom(const std::string& name);

// `prefix` followed by the digits of `n`: "a" and 7 give "a7". Built by
// appending: GCC 12 at -O3 takes the inlined insert at the front that
// "a" + std::to_string(n) makes for an overlapping copy (-Wrestrict).
std::string numbered(const std::string& prefix, int n);

// The capacity that ran out while `work` ran, or nullopt when none did.
// REQUIRES: `work` keeps no object with a destructor on its stack (a
// capacity running out leaves it without running them).
std::optional<prolog::Capacity> exhausted_by(const std::function<void()>& work);

// The host every test starts with: a capacity that runs out lands back in
// exhausted_by; no other hook.
prolog::Host landing_host();

class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override;
  // Gives the runtime landing_host() again, whatever the test gave it.
  void TearDown() override;

  // Reads `text` as a query, as the interactive loop would; NO_CELL when
  // it does not read.
  prolog::CellRef read(const std::string& text);
  // The first goal of a query that must read.
  prolog::CellRef goal(const std::string& text);
  // Argument n of the first goal of `text`.
  prolog::CellRef arg(const std::string& text, int n);

  // What write_term writes for t.
  std::string written(prolog::CellRef t);
  // The answer line for the current query variables.
  std::string answer();
};

}  // namespace prolog_test
