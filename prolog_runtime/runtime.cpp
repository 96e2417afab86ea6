#include "runtime.h"

#include "arena.h"
#include "cell_tables.h"
#include "checks.h"
#include "console.h"
#include "exhausted.h"
#include "lasting_state.h"
#include "platform.h"

namespace prolog {

Runtime runtime;
volatile std::sig_atomic_t interrupt_requested = 0;

namespace {

// The run as at start, over an Arena whose cell tables are empty.
void start_run() {
  runtime.run = RunState{};
  reset_query_state();
}

}  // namespace

// The block comes zeroed, and zeroed cell tables are empty (walk 0 is never
// current, cell_tables.cpp), so they are not written here: that would make
// their 192 KiB resident in every run, also in one that never compares or
// copies a shared term.
void setup_runtime() {
  open_console();
  void* block = os::virtual_alloc(ARENA_SIZE);
  if (!block) capacity_exhausted(Capacity::ARENA_BLOCK);
  bind_arena(static_cast<unsigned char*>(block));
  start_run();
}

void set_host(const Host& host) {
  runtime.host = host;
  restart_lasting_state();
}

void end_run(std::uint32_t exit_code) {
  runtime.run.ended = true;
  runtime.run.exit_code = exit_code;
  os::exit_process(exit_code);
}

void reset_query_state() {
  runtime.query = QueryState{};
  interrupt_requested = 0;
}

void reset_runtime() {
  PROLOG_REQUIRE(runtime.arena.query_heap != nullptr);
  void_cell_tables();
  start_run();
}

}  // namespace prolog
