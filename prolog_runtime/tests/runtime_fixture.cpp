#include "runtime_fixture.h"

#include <cstring>

#include "bindings.h"
#include "console.h"
#include "query_vars.h"
#include "reader.h"
#include "solver.h"
#include "writer.h"

namespace prolog_test {

using namespace prolog;

void RuntimeTest::SetUp() {
  static bool set_up = false;
  if (!set_up) setup_runtime();
  set_up = true;
  reset_counters();
  unwinding = Unwind::NONE;
  fake_console::reset();
}

CellRef RuntimeTest::read(const std::string& text) {
  std::strncpy(arena.input_line, text.c_str(), MAX_LINE_LENGTH);
  arena.input_line[MAX_LINE_LENGTH] = '\0';
  query_var_count = 0;
  query_var_pool_used = 0;
  read_position = 0;
  return read_query();
}

CellRef RuntimeTest::goal(const std::string& text) {
  CellRef chain = read(text);
  EXPECT_NE(chain, NO_CELL) << text;
  return chain == NO_CELL ? NO_CELL : query_cell(chain).w2;
}

CellRef RuntimeTest::arg(const std::string& text, int n) {
  return get_arg(goal(text), n);
}

std::string RuntimeTest::written(CellRef t) {
  fake_console::reset();
  write_term(t);
  return fake_console::output();
}

std::string RuntimeTest::answer() {
  fake_console::reset();
  print_answer();
  return fake_console::output();
}

}  // namespace prolog_test
