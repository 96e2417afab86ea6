#include "console.h"

#include <cstring>

#include "atoms.h"
#include "bindings.h"
#include "clause_store.h"
#include "platform.h"
#include "query_vars.h"
#include "reader.h"
#include "writer.h"

namespace prolog {

namespace {

os::Handle output_handle;
os::Handle input_handle;
bool input_has_ended = false;

}  // namespace

void reset_query_state() {
  query_top = 0;
  trail_top = 0;
  choice_depth = 0;
  query_var_count = 0;
  query_var_pool_used = 0;
  read_position = 0;
}

void reset_counters() {
  reset_query_state();
  store_top = 0;
  clause_count = 0;
  first_live_slot = 0;
  user_atom_count = 0;
  atom_pool_used = 0;
  solution_count = 0;
  assert_var_count = 0;
  rename_var_count = 0;
}

void setup_runtime() {
  os::alloc_console();
  output_handle = os::get_std_handle(os::STD_OUTPUT_HANDLE);
  input_handle = os::get_std_handle(os::STD_INPUT_HANDLE);
  void* block = os::virtual_alloc(ARENA_SIZE);
  if (!block) fatal_exit();
  bind_arena(static_cast<unsigned char*>(block));
  reset_counters();
}

void write_text(const char* text) {
  std::uint32_t written;
  os::write_file(output_handle, text,
                 static_cast<std::uint32_t>(std::strlen(text)), &written);
}

const char* read_line() {
  char* line = arena.input_line;
  std::uint32_t count = 0;
  os::read_file(input_handle, line, MAX_LINE_LENGTH, &count);
  input_has_ended = count == 0;
  while (count > 0 && (line[count - 1] == '\r' || line[count - 1] == '\n')) {
    --count;
  }
  line[count] = '\0';
  return line;
}

bool input_ended() { return input_has_ended; }

void fatal_exit() { os::exit_process(FATAL_EXIT_CODE); }

}  // namespace prolog
