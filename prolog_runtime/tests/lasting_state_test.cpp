#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "atoms.h"
#include "fake_console.h"
#include "lasting_state.h"
#include "repl.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;

// The image a follower keeps, patched as the runtime hands the changes.
std::vector<unsigned char> kept;
int changes = 0;

void keep_patch(std::uint32_t at, const void* bytes, std::uint32_t length) {
  ASSERT_LE(at + length, kept.size());
  std::memcpy(kept.data() + at, bytes, length);
}
void count_change() { ++changes; }
constexpr LastingFollower KEEPER = {.patch = keep_patch, .changed = count_change};

// A session whose lasting state a follower keeps, and which can take an
// image up again as a fresh run would.
class LastingStateTest : public prolog_test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    kept.assign(lasting_image_bytes(), 0);
    changes = 0;
    Host host = prolog_test::landing_host();
    host.lasting_follower = &KEEPER;
    set_host(host);
  }

  // Answers a query line as the interactive loop does, then hands its
  // changes over as a host does once the answer is written; returns its
  // output.
  std::string run(const std::string& text) {
    std::strncpy(runtime.arena.input_line, text.c_str(), MAX_LINE_LENGTH);
    runtime.arena.input_line[MAX_LINE_LENGTH] = '\0';
    os::fake_console::reset();
    answer_query_line();
    publish_lasting_changes();
    return os::fake_console::output();
  }

  // Leaves the run as a fresh process would find its Arena: reset, every
  // lasting region overwritten, then the image taken in and adopted.
  bool take_up(const std::vector<unsigned char>& image,
               const std::function<void()>& spoil = [] {}) {
    reset_runtime();
    std::memset(runtime.arena.store_heap, 0xA5, STORE_HEAP_CELLS * sizeof(Cell));
    std::memset(runtime.arena.clause_table, 0xA5, CLAUSE_SLOTS * sizeof(DynamicClause));
    std::memset(runtime.arena.atom_pool, 0xA5, ATOM_POOL_BYTES);
    take_lasting_bytes(0, image.data(), static_cast<std::uint32_t>(image.size()));
    spoil();
    return adopt_lasting_image();
  }

  bool run_is_fresh() {
    return runtime.run.store_top == 0 && runtime.run.clause_count == 0 &&
           runtime.run.user_atom_count == 0 && runtime.run.atom_pool_used == 0;
  }
};

// Queries that make every kind of lasting change, and ones that make none.
const char* const SESSION[] = {
    "assert(fact), assert(p(1, \"two\", 'three four', [a, b | T], X, X)).",
    "assert(q(f(g(h(deep))))), assert(r([])), retract(fact).",
    "A = f(B, B), B = f(C, C), C = f(D, D), D = f(E, E), E = f(F, F), F = f(G, G), "
    "G = f(H, H), H = f(I, I), I = f(J, J), J = f(K, K), K = f(L, L), L = f(M, M), "
    "M = f(N, N), N = f(O, O), O = x, assert(shared(A)).",
    "assert(p(f())), fail.",
    "newname, parent(X, Y), fail.",
    "retract(p(1, _, _, _, _, _)), assert(late(p)).",
};
// What the session's facts answer; a run taken up from its image must
// answer the same.
const char* const CHECKS[] = {
    "fact.",
    "p(A, B, C, D, E, F).",
    "q(X), r(Y), late(Z).",
    "shared(f(f(f(f(f(f(f(f(f(f(f(f(f(f(x))))))))))))))).",
    "retract(X), write(X), nl, fail.",
};

TEST_F(LastingStateTest, FollowerKeepsEveryChangeAndRunTakenUpAnswersAlike) {
  for (const char* text : SESSION) run(text);
  const std::vector<unsigned char> image = kept;
  std::vector<std::string> answers;
  for (const char* text : CHECKS) answers.push_back(run(text));
  // A fresh run, whose follower starts from zero again, makes the same
  // image from the same session.
  reset_runtime();
  restart_lasting_state();
  kept.assign(kept.size(), 0);
  for (const char* text : SESSION) run(text);
  ASSERT_EQ(kept, image);

  const RunState before = runtime.run;
  const AtomId newname = intern_atom("newname", 7);
  ASSERT_TRUE(take_up(image));
  EXPECT_EQ(runtime.run.store_top, before.store_top);
  EXPECT_EQ(runtime.run.clause_count, before.clause_count);
  EXPECT_EQ(runtime.run.first_live_slot, before.first_live_slot);
  EXPECT_EQ(runtime.run.user_atom_count, before.user_atom_count);
  EXPECT_EQ(runtime.run.atom_pool_used, before.atom_pool_used);
  EXPECT_EQ(intern_atom("newname", 7), newname);
  for (std::size_t k = 0; k < std::size(CHECKS); ++k) {
    SCOPED_TRACE(CHECKS[k]);
    EXPECT_EQ(run(CHECKS[k]), answers[k]);
  }
  // The follower's copy was taken to be the image adopted: the checks'
  // retracts patch it from there.
  EXPECT_NE(kept, image);
}

TEST_F(LastingStateTest, OnlyChangesAreHandedOverAndThoseOfOneQueryTogether) {
  run("assert(a(1)).");
  EXPECT_EQ(changes, 1) << "a new name and a fact, as one";
  for (const char* text : {"a(X).", "fail.", "assert(a()).", "X = a.", "retract(a(2))."}) {
    changes = 0;
    run(text);
    EXPECT_EQ(changes, 0) << text;
  }
  changes = 0;
  run("retract(a(1)).");
  EXPECT_EQ(changes, 1);
}

// Each row spoils a sound image in one way the runtime could never have
// made it; none may be adopted, and the run is left fresh.
TEST_F(LastingStateTest, ImagesTheRuntimeCouldNotHaveMadeAreRefused) {
  run("assert(p(a, [b | T], \"s\", f(X, X))), assert(q), assert(r(1)), assert(s(k)), "
      "assert(t(Y, Y)).");
  // u's term has more paths than the StoreHeap has cells: it is stored
  // shared, one cell per distinct cell.
  run("A = f(B, B), B = f(C, C), C = f(D, D), D = f(E, E), E = f(F, F), F = f(G, G), "
      "G = f(H, H), H = f(I, I), I = f(J, J), J = f(K, K), K = f(L, L), L = f(M, M), "
      "M = f(N, N), N = f(O, O), O = f(P, P), P = x, assert(u(A)).");
  ASSERT_EQ(runtime.arena.clause_shapes[5], StoredShape::SHARED);
  const std::vector<unsigned char> image = kept;
  Cell* store = runtime.arena.store_heap;
  DynamicClause* slots = runtime.arena.clause_table;
  const std::int32_t top = runtime.run.store_top;
  const AtomId unknown_atom = FIRST_USER_ATOM + runtime.run.user_atom_count;
  const std::uint32_t pool_used = runtime.run.atom_pool_used;
  const std::int32_t names = runtime.run.user_atom_count;
  const std::int32_t filled = runtime.run.clause_count;
  auto first = [&](Tag tag) {
    CellRef k = 0;
    while (store[k].tag != tag) ++k;
    return k;
  };
  auto counter = [](int k, std::uint32_t value) {
    take_lasting_bytes(4 * k, &value, 4);
  };
  // The link of t's first argument, and s's argument k.
  auto t_first_link = [&] { return store[slots[4].term].w3; };
  auto s_argument = [&] { return store[store[slots[3].term].w3].w2; };
  struct Row {
    int line;
    std::function<void()> spoil;
  } rows[] = {
      {__LINE__, [&] { counter(0, STORE_HEAP_CELLS + 1); }},
      {__LINE__, [&] { counter(1, CLAUSE_SLOTS + 1); }},
      {__LINE__, [&] { counter(2, USER_ATOMS + 1); }},
      {__LINE__, [&] { counter(3, ATOM_POOL_BYTES); }},
      // a cell beyond the top that no fact holds
      {__LINE__, [&] {
         store[top] = Cell{TAG_ATOM, 1, NO_CELL, NO_CELL};
         counter(0, top + 1);
       }},
      {__LINE__, [&] { store[first(TAG_CONS)].w2 = first(TAG_CONS); }},
      {__LINE__, [&] { store[first(TAG_CONS)].w3 = top; }},
      {__LINE__, [&] { store[first(TAG_VAR)].w1 += 1; }},
      {__LINE__, [&] { store[first(TAG_STR)].tag = static_cast<Tag>(0); }},
      {__LINE__, [&] { store[first(TAG_INT)].w2 = 0; }},
      {__LINE__, [&] { store[first(TAG_ATOM)].w1 = unknown_atom; }},
      {__LINE__, [&] { store[first(TAG_ATOM)].w1 = 0; }},
      {__LINE__, [&] { store[first(TAG_STRUCT)].w2 += 1; }},
      {__LINE__, [&] { store[first(TAG_ARG)].w2 = first(TAG_ARG); }},
      {__LINE__, [&] { slots[0].live = 2; }},
      {__LINE__, [&] { slots[0].term = top; }},
      {__LINE__, [&] { slots[0].arity = 3; }},
      {__LINE__, [&] { slots[1].functor = ATOM_TRUE; }},
      {__LINE__, [&] { slots[2] = slots[1]; }},
      // t's first argument made s's k: a cell in two facts
      {__LINE__, [&] { store[t_first_link()].w2 = s_argument(); }},
      {__LINE__, [&] { runtime.arena.user_atom_names[1] += 1; }},
      {__LINE__, [&] { runtime.arena.atom_pool[runtime.arena.user_atom_names[1] - 1] = 'x'; }},
      // the first name, "p", made the same as a later one, and a built-in
      {__LINE__, [&] { runtime.arena.atom_pool[0] = 'q'; }},
      {__LINE__, [&] { runtime.arena.atom_pool[0] = '!'; }},
      // bytes after the last name: counted, or past the bytes in use
      {__LINE__, [&] {
         std::memcpy(runtime.arena.atom_pool + pool_used, "zz", 3);
         counter(3, pool_used + 3);
       }},
      {__LINE__, [&] { std::memcpy(runtime.arena.atom_pool + pool_used, "zz", 3); }},
      {__LINE__, [&] { runtime.arena.atom_pool[ATOM_POOL_BYTES - 1] = 'z'; }},
      // records past those counted: a name, a cell, a slot and its shape
      {__LINE__, [&] { runtime.arena.user_atom_names[names] = pool_used; }},
      {__LINE__, [&] { store[top] = Cell{TAG_ATOM, ATOM_TRUE, NO_CELL, NO_CELL}; }},
      {__LINE__, [&] { store[STORE_HEAP_CELLS - 1].w3 = 1; }},
      {__LINE__, [&] { slots[filled] = slots[1]; }},
      {__LINE__, [&] { runtime.arena.clause_shapes[CLAUSE_SLOTS - 1] = StoredShape::SHARED; }},
      // a shape no copy makes
      {__LINE__, [&] { std::memset(&runtime.arena.clause_shapes[0], 7, 1); }},
      // u's shared cells read as a tree: renamed path by path, it would
      // take more cells than it holds
      {__LINE__, [&] { runtime.arena.clause_shapes[5] = StoredShape::PATH_BY_PATH; }},
      // q and r(1) in each other's slot: their cells no longer follow the
      // slots' order
      {__LINE__, [&] { std::swap(slots[1], slots[2]); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_FALSE(take_up(image, row.spoil));
    EXPECT_TRUE(run_is_fresh());
    EXPECT_EQ(run("q."), "false.\r\n");
  }
  EXPECT_TRUE(take_up(image));
  EXPECT_EQ(run("q, t(A, B), A == B."), "A = _, B = _.\r\n");
  EXPECT_EQ(run("u(f(Y, Z)), Y == Z, write(same), nl, fail."), "same\r\nfalse.\r\n");
}

// A stored fact never holds more variables than a renaming can map.
TEST_F(LastingStateTest, FactWithMoreVariablesThanARenamingMapsIsRefused) {
  // Renamings of a fact of eight variables give 32 * 8 distinct ones.
  run("assert(v([A, B, C, D, E, F, G, H])).");
  std::string lists;
  std::string renamings;
  for (int k = 0; k < STORE_VARS / 8; ++k) {
    renamings += "v(" + prolog_test::numbered("L", k) + "), ";
    lists += prolog_test::numbered("L", k) + ", ";
  }
  run(renamings + "assert(p(" + lists + "a)).");
  ASSERT_EQ(runtime.run.clause_count, 2);
  const std::vector<unsigned char> image = kept;
  EXPECT_TRUE(take_up(image));
  EXPECT_FALSE(take_up(image, [] {
    for (CellRef k = 0;; ++k) {
      Cell& cell = runtime.arena.store_heap[k];
      if (cell.tag != TAG_ATOM) continue;
      cell = Cell{TAG_VAR, k, NO_CELL, NO_CELL};
      return;
    }
  }));
}

// Whatever bytes an image holds, taking it up either refuses it or gives
// a run whose every fact can be renamed, unified and written.
TEST_F(LastingStateTest, DamagedImagesNeverBreakTheRun) {
  for (const char* text : SESSION) run(text);
  const std::vector<unsigned char> image = kept;
  // Damage lands where the session's state lies: the counters, the cells
  // and slots in use and the names.
  std::vector<std::uint32_t> used;
  for (std::uint32_t at = 0; at < image.size(); ++at) {
    if (image[at] != 0 || at < 16) used.push_back(at);
  }
  std::mt19937 random(20261213);
  int adopted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<unsigned char> damaged = image;
    for (int n = 1 + round % 4; n > 0; --n) {
      damaged[used[random() % used.size()]] ^= static_cast<unsigned char>(1 + random() % 255);
    }
    if (!take_up(damaged)) {
      ASSERT_TRUE(run_is_fresh());
      continue;
    }
    ++adopted;
    // Each fact renamed and unified, copied back into the store and
    // compared with the next, until none is left or a capacity runs out.
    prolog_test::exhausted_by([&] {
      while (run("retract(X), assert(X), retract(Y), X \\= Y.") != "false.\r\n") {
      }
    });
  }
  EXPECT_GT(adopted, 0);
}

}  // namespace
