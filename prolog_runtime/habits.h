// What a person used to standard Prolog types that this runtime reads
// otherwise, and what to do here instead: one note for each such habit,
// each naming the guide's section for newcomers. The notes explain; they
// never change what is read, run or answered.
//
// Invariants:
//  1. A habit is named only from what the line holds outside quotes, or
//     from a goal's name and arity as typed.
//  2. Each habit is noted at most once a line.
#pragma once

#include <cstdint>

#include "reader.h"

namespace prolog {

// After a line whose reading stopped before its full stop, failed or cut an
// argument list short: a note for each habit of standard Prolog its text
// shows outside quotes (rules, `;`, `->`, `\+`, arithmetic, a name with a
// capital letter before "("). After every line that ended without a full
// stop: a note that the line's end ended the query. REQUIRES:
// notes_wanted().
void note_habits(const char* line, const ReadStop& stop, bool read);

// A note, naming `name` alone, when name/arity is a predicate of standard
// Prolog that this runtime does not have; false when it is none of them.
// REQUIRES: notes_wanted().
bool note_standard_predicate(const char* name, std::int32_t arity);

}  // namespace prolog
