// Renaming a stored fact into the QueryHeap, done for every asserted fact
// of the right key that a call tries; the uses of a fact stored shared
// against those of a fact stored path by path that takes as many cells;
// and the uses of a fact of 256 distinct variables against those of the
// same fact with an atom for each variable.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "atoms.h"
#include "bench_runtime.h"
#include "clause_store.h"
#include "repl.h"
#include "solver.h"

namespace {

using namespace prolog;

void BM_rename_from_store(benchmark::State& state) {
  bench::fresh_runtime();
  CellRef goal = bench::read_goal("assert(item(f(X, Y), [1, 2, 3], g(a, Z))).");
  if (!assert_fact(get_arg(goal, 0))) std::abort();
  const std::int32_t mark = runtime.query.heap_top;
  for (auto _ : state) {
    runtime.query.heap_top = mark;
    benchmark::DoNotOptimize(rename_fact(0));
  }
  state.counters["cells"] = runtime.run.store_top;
}
BENCHMARK(BM_rename_from_store);

// Two facts of 33 StoreHeap cells each, asserted after about 14 000
// cells of other facts:
//   dag(S), S ten levels of f(A, A): stored shared, 3 cells a level;
//   chain(T), T fifteen levels of f(...): stored path by path, 2 a level.
constexpr std::int32_t FACT_CELLS = 33;
enum Shape { PLAIN, SHARED };

void answer(const std::string& text) {
  bench::place_text(text.c_str());
  answer_query_line();
}

// Asserts the filler, then the two facts; aborts unless each took its
// cells and the shape it is meant to have.
void store_both_facts() {
  bench::fresh_runtime();
  std::string chain = "x";
  for (int level = 0; level < 15; ++level) chain = "f(" + chain + ")";
  answer("assert(chain(" + chain + ")).");
  std::string dag = "A0 = x";
  for (int level = 1; level <= 10; ++level) {
    dag += ", A" + std::to_string(level) + " = f(A" + std::to_string(level - 1) +
           ", A" + std::to_string(level - 1) + ")";
  }
  // A list of n integers takes 2n + 3 cells as a fact: leave about 1000.
  while (runtime.run.store_top < STORE_HEAP_CELLS - 2000) {
    std::string fill = "assert(fill([0";
    for (int k = 1; k < 500; ++k) fill += ",0";
    answer(fill + "])).");
  }
  const std::int32_t before = runtime.run.store_top;
  answer(dag + ", assert(dag(A10)), fail.");
  if (runtime.run.store_top - before != FACT_CELLS ||
      runtime.arena.clause_shapes[runtime.run.clause_count - 1] != StoredShape::SHARED ||
      runtime.arena.clause_shapes[0] != StoredShape::PATH_BY_PATH ||
      runtime.arena.clause_table[0].term + 1 != FACT_CELLS) {
    std::abort();
  }
}

// One renaming of the fact.
void BM_rename_fact_of_33_cells(benchmark::State& state) {
  store_both_facts();
  const std::int32_t slot =
      state.range(0) == PLAIN ? 0 : runtime.run.clause_count - 1;
  const std::int32_t mark = runtime.query.heap_top;
  for (auto _ : state) {
    runtime.query.heap_top = mark;
    benchmark::DoNotOptimize(rename_fact(slot));
  }
  state.counters["uses"] = 1;
}
BENCHMARK(BM_rename_fact_of_33_cells)->Arg(PLAIN)->Arg(SHARED);

// A whole query that uses the fact 3^6 = 729 times, each use renamed and
// unified with the goal.
void BM_query_729_uses_of_a_33_cell_fact(benchmark::State& state) {
  store_both_facts();
  for (const char* t : {"t(1)", "t(2)", "t(3)"}) answer(std::string("assert(") + t + ").");
  const char* name = state.range(0) == PLAIN ? "chain" : "dag";
  const std::string query = std::string("t(A), t(B), t(C), t(D), t(E), t(F), ") +
                            name + "(X), fail.";
  bench::place_text(query.c_str());
  for (auto _ : state) answer_query_line();
  state.counters["uses"] = 729;
}
BENCHMARK(BM_query_729_uses_of_a_33_cell_fact)->Arg(PLAIN)->Arg(SHARED);

// w([g(E0), g(E1), ..., g(E2679)]): each E the variable V(k mod 256), 256
// distinct (8 299 stored cells), or the atom a in their place (10 723).
// The variables' fact asks a renaming to find the copy of a variable
// 2 424 times; the atoms' fact has more cells but no variable to find.
enum Element { VARIABLES, ATOMS };
constexpr int WIDE_ELEMENTS = 2680;

void store_wide_fact(Element element) {
  bench::fresh_runtime();
  CellRef variables[STORE_VARS];
  for (CellRef& variable : variables) variable = make_var();
  const AtomId a = intern_atom("a", 1);
  const AtomId g = intern_atom("g", 1);
  CellRef list = make_nil();
  for (int k = WIDE_ELEMENTS - 1; k >= 0; --k) {
    // An atom cell of its own for each element: the fact is a tree.
    CellRef inner = element == VARIABLES ? variables[k % STORE_VARS] : make_atom(a);
    CellRef wrapped = make_struct(g, 1, make_arg(inner, NO_CELL));
    list = make_cons(wrapped, list);
  }
  const std::int32_t cells = element == VARIABLES ? 3 * WIDE_ELEMENTS + STORE_VARS + 3
                                                  : 4 * WIDE_ELEMENTS + 3;
  if (!assert_fact(make_struct(intern_atom("w", 1), 1, make_arg(list, NO_CELL))) ||
      runtime.run.store_top != cells) {
    std::abort();
  }
  // The term built to assert is no longer needed: the QueryHeap's room
  // goes to the uses.
  reset_query_state();
}

// One renaming of the fact.
void BM_rename_fact_of_8300_cells(benchmark::State& state) {
  store_wide_fact(static_cast<Element>(state.range(0)));
  const std::int32_t mark = runtime.query.heap_top;
  for (auto _ : state) {
    runtime.query.heap_top = mark;
    benchmark::DoNotOptimize(rename_fact(0));
  }
  state.counters["cells"] = runtime.run.store_top;
}
BENCHMARK(BM_rename_fact_of_8300_cells)->Arg(VARIABLES)->Arg(ATOMS);

// The query `w(X), fail.`: one use, renamed and unified with the goal.
void BM_query_use_of_8300_cell_fact(benchmark::State& state) {
  store_wide_fact(static_cast<Element>(state.range(0)));
  bench::place_text("w(X), fail.");
  for (auto _ : state) answer_query_line();
  state.counters["uses"] = 1;
}
BENCHMARK(BM_query_use_of_8300_cell_fact)->Arg(VARIABLES)->Arg(ATOMS);

}  // namespace
