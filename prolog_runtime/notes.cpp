/*
 * Turns the reader's ReadStop, the first unknown goal of a query and an exhausted capacity into
 * notes, each put together in a stack Note and written once. Every entry that writes returns at
 * once when notes_wanted() is false. Positions are shown as columns of the input line, and each
 * Expected is worded through a table kept in the enum's order. note_unknown_goal only records a
 * key while the query runs; note_unknown_call reads it afterwards, and skips a goal already
 * described as a list that ended early.
 */
#include "notes.h"

#include <cstring>

#include "atoms.h"
#include "capacities.h"
#include "habits.h"
#include "note_text.h"
#include "text_bytes.h"

namespace prolog {

namespace {

// What ran out, for each capacity that ends a session.
struct CapacityNote {
  Capacity which;
  const char* what;
  std::int32_t count;
  const char* unit;
};
// ARENA_BLOCK has no row here: note_exhausted words it itself. Each row names a different
// Capacity, so at most one row matches.
constexpr CapacityNote CAPACITY_NOTES[] = {
    {Capacity::QUERY_HEAP, "memory for the terms of one query", QUERY_HEAP_CELLS, "cells"},
    {Capacity::STORE_HEAP, "memory for stored facts", STORE_HEAP_CELLS, "cells"},
    {Capacity::TRAIL, "room for the bindings of one query", TRAIL_ENTRIES, "bindings"},
    {Capacity::CHOICE_STACK, "room for the open alternatives of one query", CHOICE_FRAMES,
     "alternatives"},
};

// What the reader looked for, in words, in the order of Expected.
constexpr const char* EXPECTED_WORDS[] = {
    "a term was expected",
    "this quote is never closed (quoted text has no escapes)",
    "`,`, `|` or `]` was expected in the list",
    "`]` was expected after the list's tail",
    "`,` or `)` was expected after the argument",
    "`,` or a full stop was expected after the goal",
    "a query holds at most 64 variable names, and this is a 65th",
    "no room is left for another name (512 names at most)",
};
// FEWER_NAMES is the last enumerator, so adding an Expected without its words fails to compile.
static_assert(sizeof EXPECTED_WORDS / sizeof EXPECTED_WORDS[0] ==
                  static_cast<int>(Expected::FEWER_NAMES) + 1,
              "words for each Expected");

// The words are found by the enumerator's value, so they hold only while the table follows the
// enum's order.
const char* expected_words(Expected expected) {
  return EXPECTED_WORDS[static_cast<int>(expected)];
}

const char* input_line() { return runtime.arena.input_line; }

// Skips blanks from `at` and is true when the NUL follows. A line with trailing spaces therefore
// counts as ended at its last visible byte.
bool at_line_end(std::uint32_t at) {
  const char* line = input_line();
  while (is_blank(line[at])) ++at;
  return line[at] == '\0';
}

// An atom with no name is shown as empty text, so strlen is never given null.
void add_name(Note& note, AtomId id) {
  const char* name = atom_name(id);
  if (!name) name = "";
  note.add_shown(name, static_cast<std::uint32_t>(std::strlen(name)));
}

// column_of counts UTF-8 characters from 1, so a byte offset past a multibyte character gives a
// smaller column.
void add_column(Note& note, std::uint32_t at) { note.add_number(column_of(input_line(), at)); }

// "; so f is read with 1 argument"
void add_kept(Note& note, const ReadStop& stop) {
  note.add("; so ");
  add_name(note, stop.cut_functor);
  note.add(" is read with ");
  note.add_number(stop.cut_arity);
  note.add(stop.cut_arity == 1 ? " argument" : " arguments");
}

void add_why(Note& note, ReadFault fault) {
  // A term missing at the end of the line gets its own wording, because the usual words would
  // point at nothing visible.
  const bool term_at_end = fault.expected == Expected::TERM && at_line_end(fault.at);
  note.add(term_at_end ? "the line ended where a term was expected" : expected_words(fault.expected));
}

// "the arguments of f (column 5)"
void add_cut_list(Note& note, const ReadStop& stop) {
  note.add("the arguments of ");
  add_name(note, stop.cut_functor);
  note.add(" (column ");
  add_column(note, stop.cut_name_at);
  note.add(")");
}

// Text left after where reading stopped; when an argument list ended just
// there, the note says so instead of naming the goal it cut.
void note_unread_text(const ReadStop& stop) {
  const char* line = input_line();
  std::uint32_t from = stop.at;
  std::uint32_t end = static_cast<std::uint32_t>(std::strlen(line));
  while (from < end && is_blank(line[from])) ++from;
  while (end > from && is_blank(line[end - 1])) --end;
  // After trimming blanks at both ends, a stop followed only by blanks writes no note.
  if (from == end) return;
  // The list ended at the very byte where reading stopped, so the note tells the list's fault and
  // the arguments it kept, not the goal chain's.
  const bool list_ended_here = stop.cut_short && stop.cut_fault.at == stop.at;
  Note note;
  note.add("reading stopped at column ");
  add_column(note, from);
  if (list_ended_here) {
    note.add(" in ");
    add_cut_list(note, stop);
  }
  note.add(": ");
  if (list_ended_here) {
    add_why(note, stop.cut_fault);
    add_kept(note, stop);
  } else if (stop.failure.at == stop.at) {
    add_why(note, stop.failure);
  } else if (stop.full_stop) {
    note.add("the query ended at its full stop");
  } else {
    note.add(expected_words(Expected::GOAL_NEXT));
  }
  note.add("; not read: ");
  note.add_shown(line + from, end - from);
  note.write();
}

// An argument list that ended early, where reading went on after it or
// at the end of the line (one that ended where text was left unread is
// told with that text): its compound holds the arguments before.
void note_cut_short_list(const ReadStop& stop) {
  if (!stop.cut_short) return;
  // Skipped when note_unread_text already told this list: it ended where reading stopped, and text
  // remains there.
  if (stop.cut_fault.at == stop.at && !at_line_end(stop.at)) return;
  Note note;
  add_cut_list(note, stop);
  note.add(" end early at column ");
  add_column(note, stop.cut_fault.at);
  note.add(": ");
  add_why(note, stop.cut_fault);
  add_kept(note, stop);
  note.write();
}

}  // namespace

void note_reading(const ReadStop& stop) {
  if (!notes_wanted()) return;
  // The unread text is told first, and the list that ended early second, unless the first note
  // already covered it.
  note_unread_text(stop);
  note_cut_short_list(stop);
  note_habits(input_line(), stop, true);
}

void note_syntax_error(const ReadStop& stop) {
  if (!notes_wanted()) return;
  Note note;
  note.add("syntax error at column ");
  add_column(note, stop.failure.at);
  note.add(": ");
  add_why(note, stop.failure);
  note.add_pointer(input_line(), stop.failure.at);
  note.write();
  note_habits(input_line(), stop, false);
}

void note_unknown_goal(CellRef goal) {
  // Only the first unknown goal of a query is kept; ATOM_NONE means no goal has been recorded yet.
  if (runtime.query.unknown_call.functor != ATOM_NONE) return;
  runtime.query.unknown_call = key_of(query_cell(goal));
}

void note_unknown_call(const ReadStop& stop) {
  TermKey key = runtime.query.unknown_call;
  if (!notes_wanted() || key.functor == ATOM_NONE) return;
  const char* name = atom_name(key.functor);
  if (!name) name = "";
  // When note_standard_predicate returns true, no further note is written for this goal.
  if (note_standard_predicate(name, key.arity)) return;
  // The compound whose list ended early ran with fewer arguments than typed. It was already
  // described as typed, so naming it by this arity is avoided.
  if (stop.cut_short && key.functor == stop.cut_functor && key.arity == stop.cut_arity) return;
  Note note;
  note.add("no clause or fact ");
  note.add_shown(name, static_cast<std::uint32_t>(std::strlen(name)));
  note.add("/");
  note.add_number(key.arity);
  note.add(" exists");
  note.write();
}

void note_exhausted(Capacity which) {
  if (!notes_wanted()) return;
  Note note;
  // Ties the fixed "1 MiB" wording to ARENA_SIZE.
  static_assert(ARENA_SIZE == 1 << 20, "the note names the block's size");
  if (which == Capacity::ARENA_BLOCK) {
    note.add("the 1 MiB block of working memory could not be had; the program has ended");
  }
  for (const CapacityNote& capacity : CAPACITY_NOTES) {
    if (capacity.which != which) continue;
    note.add("out of ");
    note.add(capacity.what);
    note.add(" (");
    note.add_number(capacity.count);
    note.add(" ");
    note.add(capacity.unit);
    note.add("); the session has ended and every fact it added is lost");
  }
  note.write();
}

}  // namespace prolog
