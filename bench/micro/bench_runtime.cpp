/*
 * Sets the runtime up once per process and resets it for each benchmark, then reads query text
 * from the arena's input line or builds lists.
 */
#include "bench_runtime.h"

#include <cstdlib>
#include <cstring>

#include "runtime.h"
#include "reader.h"
#include "solver.h"

namespace bench {

using namespace prolog;

void fresh_runtime() {
  static bool set_up = false;
  if (!set_up) setup_runtime();
  set_up = true;
  reset_runtime();
}

void place_text(const char* text) {
  std::strncpy(runtime.arena.input_line, text, MAX_LINE_LENGTH);
  // strncpy leaves no terminator when the text fills MAX_LINE_LENGTH bytes; a longer text is cut
  // there.
  runtime.arena.input_line[MAX_LINE_LENGTH] = '\0';
}

CellRef read_placed() {
  reset_query_state();
  ReadStop stop;
  return read_query(&stop);
}

CellRef read_goal(const char* text) {
  place_text(text);
  CellRef chain = read_placed();
  // A benchmark on a text that does not read would time nothing useful.
  if (chain == NO_CELL) std::abort();
  return argument_of(query_cell(chain));
}

CellRef int_list(int n) {
  CellRef list = make_nil();
  // Consing from n down to 1 leaves 1 at the head; an n of 0 or less gives the empty list.
  for (int k = n; k >= 1; --k) list = make_cons(make_int(k), list);
  return list;
}

CellRef var_list(int n) {
  CellRef list = make_nil();
  for (int k = 0; k < n; ++k) list = make_cons(make_var(), list);
  return list;
}

}  // namespace bench
