// The runtime's whole state in one record: the views of the Arena, the
// console streams, the host's hooks, what lasts for the run, what belongs
// to one query, and the storage beside the Arena (the walk stack, the
// lasting follower's copy, the scratch of an image check). Every component
// reads and writes its counters here, so resetting is assigning a fresh
// record and nothing can be forgotten; the program, the tests, the fuzzer
// and the benchmarks all reset through the two calls below. Beside the
// record the runtime keeps only the Ctrl-C flag.
//
// Invariants:
//  1. `arena` and the console's streams are set once, by setup_runtime, and
//     never again; `host` only by set_host.
//  2. A fresh QueryState (all zero, Unwind::NONE) is an empty query: no
//     cell, binding, frame or query variable in use, nothing read yet.
//  3. A fresh RunState is the run as at start: no asserted fact, no user
//     atom, no stored cell, no interactive loop running.
#pragma once

#include <csignal>
#include <cstdint>

#include "arena_layout.h"
#include "exhausted.h"

namespace prolog {

struct LastingFollower;

// Typed views of the Arena's regions, set once by bind_arena.
struct Regions {
#define PROLOG_REGION_VIEW(view, Record, offset, count) Record* view;
  PROLOG_ARENA_MAP(PROLOG_REGION_VIEW)
#undef PROLOG_REGION_VIEW
};

// The standard streams, as the platform's handles.
struct ConsoleState {
  std::intptr_t output;
  std::intptr_t input;
  // A read delivered nothing at all: the input has ended.
  bool input_ended;
  // The last text written did not end its line.
  bool output_mid_line;
};

// Why the search is being left early.
enum class Unwind : std::uint8_t {
  NONE,
  CUT,      // a `!` proved its rest: the alternatives before it are pruned
  RESTART,  // a nested `repl` replaces the running query for good
  INTERRUPT,  // Ctrl-C at the terminal: the running query stops
};

// What lasts for the whole run.
struct RunState {
  std::int32_t store_top;        // StoreHeap cells in use
  std::int32_t clause_count;     // ClauseTable slots filled
  // No slot below this one is live: scans of the table may start here,
  // since a retracted slot never becomes live again.
  std::int32_t first_live_slot;
  std::int32_t user_atom_count;
  std::uint32_t atom_pool_used;  // bytes of the atom pool in use
  bool loop_running;             // the interactive loop has started
  // The run has ended (end_run), with this exit code: what a host learns
  // whose platform exit returns to it (session.h).
  bool ended;
  std::uint32_t exit_code;
  // The current walk of each cell table (cell_tables.h).
  std::uint32_t cell_table_walks[CELL_TABLE_COUNT];
};

// What belongs to the query being answered.
struct QueryState {
  std::int32_t heap_top;          // QueryHeap cells in use
  std::int32_t trail_top;         // Trail entries in use
  std::int32_t choice_depth;      // open ChoiceFrames
  std::int32_t var_count;         // QueryVarTable entries
  std::uint32_t var_pool_used;    // bytes of the query variable name pool
  Unwind unwinding;
  std::int32_t solution_count;    // answers written so far
  // The first goal called that has no clause or fact; functor ATOM_NONE
  // while there was none (for the notes, notes.h).
  TermKey unknown_call;
  // Steps of the solver since the host's poll was last called.
  std::int32_t steps_since_poll;
};

// What a change to what lasts for the run did: add records after those in
// use (a fact stored, a user atom added), or rewrite records in use (a
// retract clears a slot's `live`).
enum class LastingChange : std::uint8_t { APPENDED, REWRITTEN };

// Reads one line typed at a terminal, which shows the prompt itself (see
// console.h).
using TerminalReader = void (*)(const char* prompt, void* buffer,
                                std::uint32_t capacity, std::uint32_t* got);

// Writes one note, and a line end, where the person at the terminal reads
// it beside the answers (notes.h); `output_mid_line` tells that the last
// answer text did not end its line.
using NoteWriter = void (*)(const char* text, std::uint32_t length, bool output_mid_line);

// The solver calls the host's poll every POLL_STEPS steps. A step takes
// well under a microsecond, so a poll comes every few milliseconds at most.
constexpr std::int32_t POLL_STEPS = 4096;

// What the program, or another host of the runtime (a web page, a test,
// the fuzzer), plugs into it; every hook may be null, for none. It belongs
// to the process, as the console does: resets leave it as it is.
struct Host {
  // Called when a capacity runs out, before the run ends with
  // FATAL_EXIT_CODE (exhausted.h); it may leave for a landing of its own.
  void (*exhausted)(Capacity which) = nullptr;
  // Called every POLL_STEPS steps of the solver, so that the host can look
  // at a query while it runs (a web page sends on the output so far).
  void (*poll)() = nullptr;
  // Keeps a copy of what lasts for the run (lasting_state.h).
  const LastingFollower* lasting_follower = nullptr;
  // Null: the prompt is written and each query text is one plain read;
  // otherwise a person types at a terminal, which this reads (console.h).
  TerminalReader terminal_reader = nullptr;
  // Null: no notes are written (notes.h).
  NoteWriter note_writer = nullptr;
#if defined(PROLOG_TEST_HOOKS)
  // Called as pop_frame starts, before the frame (if any) is popped: the
  // fuzzer charges each closed alternative to the input's budget here.
  void (*before_pop_frame)() = nullptr;
#endif
};

// The number of counters of what lasts (LastingCounters, lasting_state.h).
constexpr int LASTING_COUNTERS = 4;

// What the lasting follower's copy holds, and what is staged for an
// adopt (lasting_state.h).
struct LastingFollowing {
  std::uint32_t published[LASTING_COUNTERS];  // the counters of the follower's copy
  std::uint32_t staged[LASTING_COUNTERS];     // those taken in for adopt_lasting_image
  std::uint32_t noted[LASTING_COUNTERS];      // those the last whole change left
  bool changed;    // a change was noted since the follower was told
  bool rewritten;  // and one of them rewrote records
  // The follower's copy of the regions rewritten in place (the
  // ClauseTable), to find what changed.
  unsigned char rewritten_copy[CLAUSE_SLOTS * sizeof(DynamicClause)];
};

// The arguments of the work a host's call into the session runs on the
// solver's stack (session.h), which takes none itself.
struct SessionCall {
  const char* input;  // the bytes answer_input was given
  std::uint32_t input_length;
  bool output_mid_line;  // for a session resumed INTERRUPTED
};

// Where the walks over terms keep their frames (walk_stack.h).
struct WalkStorage {
  alignas(16) unsigned char bytes[WALK_FRAMES * WALK_FRAME_BYTES];
};

// Scratch of one check of a lasting image (lasting_state.h), per stored
// cell: the argument links from it to the end of its chain (ARG cells),
// 1 + the slot whose fact holds it, and how many cells point to it (up to
// 2); per slot, the variables of its fact.
struct ImageCheck {
  std::uint16_t links[STORE_HEAP_CELLS];
  std::uint16_t owner[STORE_HEAP_CELLS];
  std::uint8_t parents[STORE_HEAP_CELLS];
  std::uint16_t variables[CLAUSE_SLOTS];
};

struct Runtime {
  Regions arena;
  ConsoleState console;
  Host host;
  RunState run;
  QueryState query;
  LastingFollowing lasting;
  SessionCall session_call;
  WalkStorage walk_stack;
  ImageCheck image_check;
};

extern Runtime runtime;

// Set by the platform's Ctrl-C handler to stop the running query; each step
// of the search looks at it, and reset_query_state clears it. It stands
// outside the Runtime record because a signal handler may only store to a
// volatile sig_atomic_t, while the record is reset by a plain struct
// assignment that would rewrite it with the other fields.
extern volatile std::sig_atomic_t interrupt_requested;

// Makes `host` the runtime's host, whose hooks serve from the next call
// on; a lasting follower in it is taken to hold an all-zero copy, as for a
// run that starts afresh. Called before setup_runtime too, so that a note
// says when the Arena cannot be had.
void set_host(const Host& host);

// Hands a whole change to the host's lasting follower (lasting_state.h).
// REQUIRES: the host has a lasting follower.
void note_change_to_follow(LastingChange change);

// Tells the host's lasting follower, if any, that a change to what lasts
// for the run is whole (lasting_state.h).
inline void note_lasting_change(LastingChange change) {
  if (runtime.host.lasting_follower) note_change_to_follow(change);
}

// Opens the streams, obtains the Arena and resets the runtime. Ends the
// process as an exhausted capacity does (exit code 2, nothing written) when
// the Arena cannot be had. Called once per process.
void setup_runtime();

// Empties what belongs to one query, a Ctrl-C that came before it included;
// called before each query is read.
void reset_query_state();

// Ends the run with `exit_code`, which the record keeps (RunState::ended),
// and then the process through the platform; in a web page that ends the
// work of the host's call instead, and the session reads the code here.
[[noreturn]] void end_run(std::uint32_t exit_code);

// Puts the run back as at start-up, with an empty query. The Arena's
// content is left as it is, but for the cell tables, which are emptied
// since their walks start again; so is the console, which belongs to the
// process: its streams, whether the output stands inside a line and
// whether the input has ended. REQUIRES: setup_runtime has run.
void reset_runtime();

}  // namespace prolog
