// The fuzz entry: one input is one session of the interactive runtime, its
// lines the query texts typed, each answered in-process exactly as the
// runtime answers a line it read. Facts asserted by a line stay for the
// lines after it; every input starts from a runtime as fresh as a new
// process's, so a finding replays from its input alone.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "alternative_budget.h"
#include "arena.h"
#include "arena_map.h"
#include "console.h"
#include "exhausted.h"
#include "exit_landing.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "invariant_checks.h"
#include "notes.h"
#include "program.h"
#include "repl.h"
#include "runtime.h"
#include "solver.h"
#include "solver_stack.h"

namespace {

using namespace prolog;

// The three ways the runtime is driven, by the input's length modulo 3:
// as the web page drives it, a host handing in each read (session.h); as
// the program reads a pipe; and as it reads a terminal, with its notes on
// standard error and a Ctrl-C when the input's budget is spent.
enum class Driven : std::uint8_t { BY_A_HOST, FROM_A_PIPE, AT_A_TERMINAL };

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;  // where the next read starts
  // A read handed so far held a query text, so a line has been answered
  // (until then the state is the start's, with `main` still running).
  bool answered;
};
Input input;

// The next read: up to and with the next line feed, at most one read's
// bytes, so a longer line is several reads, as through a pipe. Before it,
// the line handed last has been answered: the state it left is checked.
std::uint32_t next_read(char* into, std::uint32_t capacity) {
  if (input.answered) fuzz::checks::check_after_line(runtime.arena.input_line);
  const std::size_t left = input.size - input.at;
  const void* feed = std::memchr(input.data + input.at, '\n', left);
  std::size_t length = feed ? static_cast<const std::uint8_t*>(feed) - (input.data + input.at) + 1
                            : left;
  if (length > capacity) length = capacity;
  std::memcpy(into, input.data + input.at, length);
  input.at += length;
  // As answer_read tells: a text left once its line end goes, whose first
  // byte is no NUL.
  bool text = false;
  for (std::size_t k = 0; k < length; ++k) text |= into[k] != '\r' && into[k] != '\n';
  input.answered |= text && into[0] != '\0';
  return static_cast<std::uint32_t>(length);
}

// Each read answered as the web page's session answers it, after the
// start it makes (the banner, and the loop marked running).
void answer_as_a_host() {
  start_hosted_loop();
  char text[MAX_LINE_LENGTH];
  while (std::uint32_t length = next_read(text, MAX_LINE_LENGTH)) {
    answer_read(take_read(text, length));
  }
  fuzz::checks::check_after_line(runtime.arena.input_line);
}

// The program's own start: `main` writes the banner and enters the loop,
// which reads until the input ends and then exits.
void answer_as_the_program() {
  reset_query_state();
  run_query(initial_query());
}

// A capacity running out ends the input, as it ends the process, after
// the note a terminal shows.
void end_input(Capacity which) {
  note_exhausted(which);
  os::exit_landing::land();
}

// Between steps of a query a host may look at the state, as the web page
// does; the fuzzer checks it there.
void check_while_running() { fuzz::checks::check_running(runtime.arena.input_line); }

// A person at a terminal types the lines and reads the notes; a pipe or a
// host hands them over, and no notes are written.
constexpr Host PIPED_HOST = {
    .exhausted = end_input,
    .poll = check_while_running,
    .before_pop_frame = fuzz::budget::charge_alternative,
};
constexpr Host TERMINAL_HOST = {
    .exhausted = end_input,
    .poll = check_while_running,
    .terminal_reader = fuzz::platform::read_terminal_line,
    .note_writer = fuzz::platform::write_note,
    .before_pop_frame = fuzz::budget::charge_alternative,
};

void start_fresh(Driven driven) {
  fuzz::arena::clear_regions();
  reset_runtime();
  fuzz::checks::start_input();
  const bool at_terminal = driven == Driven::AT_A_TERMINAL;
  set_host(at_terminal ? TERMINAL_HOST : PIPED_HOST);
  fuzz::input::start(at_terminal);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  fuzz::stack::ensure_solver_stack(*argv);
  fuzz::platform::install(next_read);
  setup_runtime();
  fuzz::arena::poison_gaps();
  return 0;
}

// halt, quit, the end of the input read by the program's loop and a
// capacity running out end the input where they happen, as they would end
// the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Driven driven = static_cast<Driven>(size % 3);
  start_fresh(driven);
  input = Input{data, size, 0, false};
  auto answer = [driven] {
    if (driven == Driven::BY_A_HOST) {
      answer_as_a_host();
    } else {
      answer_as_the_program();
    }
  };
  os::exit_landing::run(answer);
  return 0;
}
