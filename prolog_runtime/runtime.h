// The runtime's whole state in one record: the views of the Arena, the
// console streams, what lasts for the run and what belongs to one query.
// Every component reads and writes its counters here, so resetting is
// assigning a fresh record and nothing can be forgotten; the program, the
// tests, the fuzzer and the benchmarks all reset through the two calls below.
//
// Invariants:
//  1. `arena` and the console's streams are set once, by setup_runtime, and
//     never again.
//  2. A fresh QueryState (all zero, Unwind::NONE) is an empty query: no
//     cell, binding, frame or query variable in use, nothing read yet.
//  3. A fresh RunState is the run as at start: no asserted fact, no user
//     atom, no stored cell, no interactive loop running.
#pragma once

#include <csignal>
#include <cstdint>

#include "arena_layout.h"

namespace prolog {

// Typed views of the Arena's regions, set once by bind_arena.
struct Regions {
#define PROLOG_REGION_VIEW(view, Record, offset, count) Record* view;
  PROLOG_ARENA_MAP(PROLOG_REGION_VIEW)
#undef PROLOG_REGION_VIEW
};

// Reads one line typed at a terminal, which shows the prompt itself (see
// console.h).
using TerminalReader = void (*)(const char* prompt, void* buffer,
                                std::uint32_t capacity, std::uint32_t* got);

// Writes one note, and a line end, where the person at the terminal reads
// it beside the answers (notes.h); `output_mid_line` tells that the last
// answer text did not end its line.
using NoteWriter = void (*)(const char* text, std::uint32_t length, bool output_mid_line);

// The standard streams, as the platform's handles.
struct ConsoleState {
  std::intptr_t output;
  std::intptr_t input;
  // A read delivered nothing at all: the input has ended.
  bool input_ended;
  // The last text written did not end its line.
  bool output_mid_line;
  // Set by the program entry when a person types at a terminal; null:
  // the prompt is written and each query text is one plain read.
  TerminalReader terminal_reader;
  // Set by the program entry when a person types at a terminal; null: no
  // notes are written (notes.h).
  NoteWriter note_writer;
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
};

struct Runtime {
  Regions arena;
  ConsoleState console;
  RunState run;
  QueryState query;
};

extern Runtime runtime;

// Set by the platform's Ctrl-C handler to stop the running query; each step
// of the search looks at it, and reset_query_state clears it. It stands
// outside the Runtime record because a signal handler may only store to a
// volatile sig_atomic_t, while the record is reset by a plain struct
// assignment that would rewrite it with the other fields.
extern volatile std::sig_atomic_t interrupt_requested;

// What a change to what lasts for the run did: add records after those in
// use (a fact stored, a user atom added), or rewrite records in use (a
// retract clears a slot's `live`).
enum class LastingChange : std::uint8_t { APPENDED, REWRITTEN };

// Called once each change to what lasts for the run is whole, so that a
// host can keep a copy of that state (lasting_state.h); null when none
// does. Outside the Runtime record for the same reason as
// interrupt_requested: resets rewrite the record.
extern void (*lasting_change_hook)(LastingChange change);

inline void note_lasting_change(LastingChange change) {
  if (lasting_change_hook) lasting_change_hook(change);
}

// Called every POLL_STEPS steps of the solver, so that a host can look at
// a query while it runs (a web page sends on the output gathered so far);
// null when none needs to. A step takes well under a microsecond, so a
// poll comes every few milliseconds at most.
extern void (*query_poll_hook)();
constexpr std::int32_t POLL_STEPS = 4096;

// Opens the streams, obtains the Arena and resets the runtime. Ends the
// process as an exhausted capacity does (exit code 2, nothing written) when
// the Arena cannot be had. Called once per process.
void setup_runtime();

// Empties what belongs to one query, a Ctrl-C that came before it included;
// called before each query is read.
void reset_query_state();

// Puts the run back as at start-up, with an empty query. The Arena's
// content is left as it is, but for the cell tables, which are emptied
// since their walks start again; so is the console, which belongs to the
// process: its streams, whether the output stands inside a line and
// whether the input has ended. REQUIRES: setup_runtime has run.
void reset_runtime();

}  // namespace prolog
