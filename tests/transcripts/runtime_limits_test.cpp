// The runtime's fixed capacities, driven to their limits through the real
// program: an exhausted heap ends the process with exit code 2 and no
// message, never with a signal, and deep or long input is handled whole.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "transcript_runner.h"

namespace {

using transcript::lines_only;
using transcript::run_transcript;

constexpr const char* BANNER = "Interactive PROLOG runtime\r\n";

void expect_exit(const test_support::ExitStatus& status, int code) {
  EXPECT_TRUE(status.exited && status.code == code)
      << "expected exit " << code << ", got " << test_support::describe(status);
}

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RuntimeLimits, NoArenaEndsSilentlyWithTwo) {
  auto result = test_support::run_to_end(test_support::program_command(
      "prolog_runtime", "prolog_runtime_no_memory"));
  EXPECT_EQ(result.output, "");
  expect_exit(result.status, 2);
}

// A cycle among the parents makes ancestor/2 recurse until the QueryHeap
// is full; every answer before that is written whole.
TEST(RuntimeLimits, EndlessRecursionFillsTheQueryHeap) {
  auto run = run_transcript(
      lines_only({"assert(parent(anna, john)).", "ancestor(john, X)."}));
  expect_exit(run.status, 2);
  const std::string start = std::string(BANNER) +
                            "?- true.\r\n?- X = mary.\r\nX = susan.\r\n"
                            "X = anna.\r\nX = john.\r\nX = mary.\r\n";
  ASSERT_EQ(run.output.compare(0, start.size(), start), 0) << run.output;
  EXPECT_EQ(run.output.compare(run.output.size() - 3, 3, ".\r\n"), 0);
  EXPECT_GT(run.output.size(), 100 * std::string("X = mary.\r\n").size());
}

// Each fact holds a list of 1000 atoms: about 2000 StoreHeap cells.
TEST(RuntimeLimits, AssertsFillTheStoreHeap) {
  std::string big = "assert(p([" + repeat("a, ", 999) + "a])).";
  auto run = run_transcript(lines_only(std::vector<std::string>(9, big)));
  expect_exit(run.status, 2);
  EXPECT_EQ(run.output, BANNER + repeat("?- true.\r\n", 8) + "?- ");
}

// Refused asserts give back every StoreHeap cell they took: 512 with too
// many variables (five renamings of a fact with 59, about 500 cells copied
// before the 257th variable) and 512 of a cyclic term (201 cells copied
// before the cycle is found, with 215 cells left) leave room for a last fact
// that fills the heap exactly; one cell more ends the process.
TEST(RuntimeLimits, RefusedAssertsKeepTheStoreHeapForFacts) {
  // Facts of 3 cells, one of 121 and 8 of 2003 (a list of n atoms or
  // variables takes 2n + 3) leave 215 cells, a list of 106.
  std::string digits = "true";
  for (int i = 1; i <= 8; ++i) digits += ", assert(r(" + std::to_string(i) + "))";
  std::string variables = "X1";
  std::string unbound = "X1 = _";
  for (int i = 2; i <= 59; ++i) {
    variables += ", X" + std::to_string(i);
    unbound += ", X" + std::to_string(i) + " = _";
  }
  const std::string each = "r(I), r(J), r(K), ";
  const std::vector<std::string> lines = {
      digits + ".",
      "assert(m([" + variables + "])).",
      each + "m(A), m(B), m(C), m(D), m(E), assert(t(A, B, C, D, E)).",
  };
  const std::string big = "assert(p([" + repeat("a, ", 999) + "a])).";
  const std::string cyclic =
      each + "L = [" + repeat("a, ", 99) + "a], X = f(X, L), assert(c(X)).";
  std::vector<std::string> all = lines;
  all.insert(all.end(), 8, big);
  all.insert(all.end(), {cyclic, "assert(e([" + repeat("a, ", 105) + "a])).",
                         "p(P), e(E), m(M), write(intact), nl, fail.",
                         "assert(z)."});
  auto run = run_transcript(lines_only(all));
  expect_exit(run.status, 2);
  EXPECT_EQ(run.output, std::string(BANNER) + "?- true.\r\n?- " + unbound + ".\r\n?- false.\r\n" +
                            repeat("?- true.\r\n", 8) + "?- false.\r\n" +
                            "?- true.\r\n?- " + repeat("intact\r\n", 8) +
                            "false.\r\n?- ");
}

TEST(RuntimeLimits, TwoThousandGoalsInOneQuery) {
  std::string query = repeat("!,", 1999) + "X=1.";
  ASSERT_LE(query.size(), 4095u);
  auto run = run_transcript(lines_only({query}));
  expect_exit(run.status, 0);
  EXPECT_EQ(run.output, std::string(BANNER) + "?- X = 1.\r\n?- ");
}

TEST(RuntimeLimits, DeeplyNestedTermsUnifyAndPrint) {
  std::string nested = repeat("f(", 500) + "a" + repeat(")", 500);
  auto run = run_transcript(lines_only({"X = " + nested + ", X = " + nested + "."}));
  expect_exit(run.status, 0);
  EXPECT_EQ(run.output, BANNER + ("?- X = " + nested + ".\r\n?- "));
}

// One read takes at most 4095 bytes; the rest of the line comes with the
// next read, as a query of its own.
// The resident memory of a running process in KiB, as /proc shows it.
long resident_kib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  long kib = -1;
  while (status >> field) {
    if (field == "VmRSS:" && status >> kib) break;
  }
  return kib;
}

// A nested loop replaces the query that started it, so nesting costs no
// memory: ten thousand more loops leave the resident memory as it was
// (within a few pages that the first use of a path may touch).
TEST(RuntimeLimits, NestedLoopsCostNoMemory) {
  if (test_support::programs_are_launched()) {
    GTEST_SKIP() << "the runtime runs through a launcher, whose memory this is not";
  }
  test_support::ChildProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime"));
  std::size_t prompts = 1;
  auto nest = [&](int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_TRUE(runtime.read_until(
          [&](const std::string& out) { return out.size() == 28 + 3 * prompts; },
          std::chrono::seconds(20)));
      ASSERT_TRUE(runtime.write_input("repl.\n"));
      ++prompts;
    }
  };
  nest(1000);
  const long before = resident_kib(runtime.pid());
  nest(10000);
  const long after = resident_kib(runtime.pid());
  ASSERT_GT(before, 0);
  EXPECT_LT(after - before, 64) << "KiB more after 10000 nested loops";
  runtime.close_input();
  expect_exit(runtime.wait(std::chrono::seconds(20)), 0);
}

TEST(RuntimeLimits, LinesLongerThanOneReadAreSplit) {
  std::string first = "X = '" + std::string(4095 - 7, 'x') + "'.";
  ASSERT_EQ(first.size(), 4095u);
  auto run = run_transcript(lines_only({first + "true."}));
  expect_exit(run.status, 0);
  EXPECT_EQ(run.output, BANNER + ("?- X = " + std::string(4088, 'x') +
                                  ".\r\n?- true.\r\n?- "));
}

// The runtime never checks its writes: a closed or broken output stream
// loses the text, not the process.
TEST(RuntimeStreams, ClosedOutputIsNoReasonToDie) {
  test_support::ChildProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime"), {}, "",
      /*close_stdout=*/true);
  runtime.write_input("parent(X, Y).\n");
  runtime.close_input();
  expect_exit(runtime.wait(std::chrono::seconds(60)), 0);
}

TEST(RuntimeStreams, ReaderGoneIsNoReasonToDie) {
  test_support::ChildProcess runtime(
      test_support::program_command("prolog_runtime", "prolog_runtime"));
  runtime.read_until([](const std::string& out) { return out.size() >= 3; },
                     std::chrono::seconds(60));
  runtime.close_output();
  runtime.write_input("ancestor(X, Y).\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  runtime.write_input("halt.\n");
  expect_exit(runtime.wait(std::chrono::seconds(60)), 0);
}

// Input that ends in the middle of a line is still one query text.
TEST(RuntimeStreams, InputEndingMidQueryIsAnsweredThenEnds) {
  auto result = test_support::run_to_end(
      test_support::program_command("prolog_runtime", "prolog_runtime"),
      "parent(X, mary)");
  EXPECT_EQ(result.output, std::string(BANNER) + "?- X = john.\r\n?- ");
  expect_exit(result.status, 0);
}

}  // namespace
