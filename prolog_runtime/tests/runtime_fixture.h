// A runtime set up on the in-memory console, fresh for every test: counters
// at 0 as at start, nothing written or queued.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "arena.h"
#include "console.h"
#include "solver.h"
#include "fake_console.h"

namespace prolog_test {

class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override;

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
