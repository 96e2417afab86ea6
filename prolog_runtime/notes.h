// Notes for a person at a terminal, on the standard error, about what the
// answers cannot say: where reading a query stopped before the end of its
// line, a goal of a name and arity that has no clause or fact, and which
// capacity ran out when one ends the session. Notes are written only once
// the program entry has given a writer, which it does when the input is a
// terminal.
//
// Invariants:
//  1. Without a writer nothing here writes anything, and with one nothing
//     but the standard error is written: the answers, their bytes and the
//     exit codes are the same either way.
//  2. A note is one line, and it starts a line of its own on the screen:
//     the writer is told when the output stands inside a line.
//  3. Notes take no memory: each is put together on the stack.
#pragma once

#include "arena.h"
#include "exhausted.h"
#include "runtime.h"

namespace prolog {

// From now on notes are written with `writer`.
void write_notes_with(NoteWriter writer);

inline bool notes_wanted() { return runtime.console.note_writer != nullptr; }

// After read_query has read a query: when text other than blanks is left
// after where reading stopped, says at which column, and what was left.
void note_unread_text();

// Watches a call of a goal that is no built-in predicate, and remembers
// the first of the query whose name and arity no clause or fact has.
// REQUIRES: notes_wanted(); goal is a dereferenced callable term.
void note_call(CellRef goal);

// After the query has been answered: the goal remembered by note_call.
void note_unknown_call();

// A handler for an exhausted capacity (set_exhausted_handler): says which
// capacity ran out, and that the session ended and its facts are lost.
void note_exhausted(Capacity which);

}  // namespace prolog
