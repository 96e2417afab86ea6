/*
 * Test support behind runtime_fixture.h: helpers that intern and number names, a host whose
 * exhausted hook records the capacity and lands through exit_landing, and the RuntimeTest methods.
 * exhausted_by clears the record, runs the work under exit_landing::run, and returns the record
 * only when run reports a landing. read fills the arena input line for read_query, and written and
 * answer capture what the fake console receives.
 */
#include "runtime_fixture.h"

#include <cstring>

#include "atoms.h"
#include "exit_landing.h"
#include "runtime.h"
#include "reader.h"
#include "solver.h"
#include "writer.h"

namespace prolog {

void PrintTo(Capacity which, std::ostream* out) { *out << capacity_name(which); }

}  // namespace prolog

namespace prolog_test {

using namespace prolog;

namespace {

// The capacity that ran out in the work of the innermost exhausted_by.
std::optional<Capacity> ran_out;

// The capacity is recorded before landing, because control goes from land back to exhausted_by,
// which reads ran_out.
void land_exhausted(Capacity which) {
  ran_out = which;
  os::exit_landing::land();
}

}  // namespace

AtomId atom(const std::string& name) {
  return intern_atom(name.data(), static_cast<std::uint32_t>(name.size()));
}

std::string numbered(const std::string& prefix, int n) {
  return std::string(prefix).append(std::to_string(n));
}

Host landing_host() { return Host{.exhausted = land_exhausted}; }

std::optional<Capacity> exhausted_by(const std::function<void()>& work) {
  ran_out.reset();
  // run returning true means the work finished without landing, so no capacity ran out.
  if (os::exit_landing::run(work)) return std::nullopt;
  return ran_out;
}

void RuntimeTest::SetUp() {
  os::fake_console::install();
  // setup_runtime runs once per process; every test after that only resets.
  static bool set_up = false;
  if (!set_up) setup_runtime();
  set_up = true;
  reset_runtime();
  set_host(landing_host());
  os::fake_console::reset();
}

void RuntimeTest::TearDown() { set_host(landing_host()); }

CellRef RuntimeTest::read(const std::string& text) {
  // strncpy leaves text of MAX_LINE_LENGTH bytes or more unterminated, so the next line cuts it
  // there.
  std::strncpy(runtime.arena.input_line, text.c_str(), MAX_LINE_LENGTH);
  runtime.arena.input_line[MAX_LINE_LENGTH] = '\0';
  ReadStop stop;
  return read_query(&stop);
}

CellRef RuntimeTest::goal(const std::string& text) {
  CellRef chain = read(text);
  EXPECT_NE(chain, NO_CELL) << text;
  // After a failed read the expectation has already reported it, and NO_CELL is returned instead
  // of reading a missing link.
  return chain == NO_CELL ? NO_CELL : argument_of(query_cell(chain));
}

CellRef RuntimeTest::arg(const std::string& text, int n) {
  return get_arg(goal(text), n);
}

std::string RuntimeTest::written(CellRef t) {
  // The console is cleared first so the captured output holds only this term.
  os::fake_console::reset();
  write_term(t);
  return os::fake_console::output();
}

std::string RuntimeTest::answer() {
  os::fake_console::reset();
  print_answer();
  return os::fake_console::output();
}

}  // namespace prolog_test
