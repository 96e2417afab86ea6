#include "runtime.h"

#include "arena.h"
#include "checks.h"
#include "console.h"
#include "exhausted.h"
#include "platform.h"
#include "cell_tables.h"

namespace prolog {

Runtime runtime;
volatile std::sig_atomic_t interrupt_requested = 0;

void setup_runtime() {
  open_console();
  void* block = os::virtual_alloc(ARENA_SIZE);
  if (!block) capacity_exhausted(Capacity::ARENA_BLOCK);
  bind_arena(static_cast<unsigned char*>(block));
  reset_runtime();
}

void reset_query_state() {
  runtime.query = QueryState{};
  interrupt_requested = 0;
}

void reset_runtime() {
  PROLOG_REQUIRE(runtime.arena.query_heap != nullptr);
  runtime.run = RunState{};
  void_cell_tables();
  reset_query_state();
}

}  // namespace prolog
