// Notes for a person at a terminal, on the standard error, about what the
// answers cannot say: why a line did not read (the column, the line with a
// marker under it, and what was expected there), where reading stopped
// before the end of its line, an argument list that ended early, a goal
// of a name and arity that has no clause or fact, which capacity ran out
// when one ends the session, and the habits of standard Prolog that the
// line shows (habits.h). Notes are written only when the host has a
// writer (Host::note_writer), which the program entry gives when the input
// is a terminal, and the web page always.
//
// Invariants:
//  1. Without a writer nothing here writes anything, and with one nothing
//     but the note writer is called: the answers, their bytes and the
//     exit codes are the same either way.
//  2. A note starts a line of its own on the screen (the writer is told
//     when the output stands inside a line) and may hold further lines.
//  3. Notes take no memory: each is put together on the stack.
//  4. A note names only what the person typed: a goal whose argument list
//     ended early is described as typed, never by the arity it ran with.
#pragma once

#include "arena.h"
#include "exhausted.h"
#include "reader.h"
#include "runtime.h"

namespace prolog {

inline bool notes_wanted() { return runtime.host.note_writer != nullptr; }

// Before the answers of a query that read: the text left unread after
// where reading stopped, an argument list that ended early, and the
// habits of standard Prolog the line shows.
void note_reading(const ReadStop& stop);

// After "syntax_error.": where and why the first goal did not read, and
// the habits of standard Prolog the line shows.
void note_syntax_error(const ReadStop& stop);

// Remembers the first goal of the query that no compiled predicate and no
// fact knows by its name and arity. REQUIRES: goal is a dereferenced
// callable term that was just called.
void note_unknown_goal(CellRef goal);

// After the query has been answered: the goal remembered by
// note_unknown_goal, by its name alone when standard Prolog has it, and
// not at all when it is the compound whose argument list ended early
// (already described as typed).
void note_unknown_call(const ReadStop& stop);

// A handler for an exhausted capacity (Host::exhausted): says which
// capacity ran out, and that the session ended and its facts are lost.
void note_exhausted(Capacity which);

}  // namespace prolog
