#include "notes.h"

#include <cstring>

#include "atoms.h"
#include "capacities.h"
#include "platform.h"
#include "program.h"

namespace prolog {

namespace {

constexpr const char* NOTE_PREFIX = "prolog_runtime: ";
// Text of the query shown in a note: enough to recognise it, and a note
// stays one line on a terminal.
constexpr std::uint32_t SHOWN_CHARACTERS = 60;
// A note's bytes: its words, two numbers, and a shown text whose
// characters take at most 4 bytes each.
constexpr std::uint32_t NOTE_BYTES = 512;

// What ran out, for each capacity that ends a session.
struct CapacityNote {
  Capacity which;
  const char* what;
  std::int32_t count;
  const char* unit;
};
constexpr CapacityNote CAPACITY_NOTES[] = {
    {Capacity::QUERY_HEAP, "memory for the terms of one query", QUERY_HEAP_CELLS, "cells"},
    {Capacity::STORE_HEAP, "memory for stored facts", STORE_HEAP_CELLS, "cells"},
    {Capacity::TRAIL, "room for the bindings of one query", TRAIL_ENTRIES, "bindings"},
    {Capacity::CHOICE_STACK, "room for the open alternatives of one query", CHOICE_FRAMES,
     "alternatives"},
};

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// UTF-8: every byte but a continuation byte starts a character.
inline bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// One note, put together piece by piece and written whole.
class Note {
 public:
  Note() { add(NOTE_PREFIX); }

  void add(const char* text) { add_bytes(text, static_cast<std::uint32_t>(std::strlen(text))); }

  void add_number(std::int32_t value) {
    char digits[os::INT_TEXT_SIZE];
    add_bytes(digits, static_cast<std::uint32_t>(os::format_int(digits, value)));
  }

  // Text from the query or a name, as the terminal can show it on one
  // line: blanks as spaces, other control bytes as "?", and after
  // SHOWN_CHARACTERS characters "..." for the rest.
  void add_shown(const char* text, std::uint32_t length) {
    std::uint32_t characters = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
      char c = text[i];
      if (starts_character(c) && ++characters > SHOWN_CHARACTERS) {
        add("...");
        return;
      }
      if (is_blank(c)) c = ' ';
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
      add_bytes(&c, 1);
    }
  }

  void write() const {
    runtime.console.note_writer(text_, length_, runtime.console.output_mid_line);
  }

 private:
  void add_bytes(const char* bytes, std::uint32_t count) {
    if (count > NOTE_BYTES - length_) count = NOTE_BYTES - length_;
    std::memcpy(text_ + length_, bytes, count);
    length_ += count;
  }

  char text_[NOTE_BYTES];
  std::uint32_t length_ = 0;
};

bool has_live_fact(TermKey key) {
  for (std::int32_t slot = runtime.run.first_live_slot; slot < runtime.run.clause_count; ++slot) {
    const DynamicClause& fact = runtime.arena.clause_table[slot];
    if (fact.live && fact.functor == key.functor && fact.arity == key.arity) return true;
  }
  return false;
}

}  // namespace

void write_notes_with(NoteWriter writer) { runtime.console.note_writer = writer; }

void note_unread_text() {
  if (!notes_wanted()) return;
  const char* line = runtime.arena.input_line;
  std::uint32_t from = runtime.query.read_position;
  std::uint32_t end = static_cast<std::uint32_t>(std::strlen(line));
  while (from < end && is_blank(line[from])) ++from;
  while (end > from && is_blank(line[end - 1])) --end;
  if (from == end) return;
  std::int32_t column = 1;
  for (std::uint32_t i = 0; i < from; ++i) column += starts_character(line[i]);
  Note note;
  note.add("reading stopped at column ");
  note.add_number(column);
  note.add("; not read: ");
  note.add_shown(line + from, end - from);
  note.write();
}

void note_call(CellRef goal) {
  if (runtime.query.unknown_call.functor != ATOM_NONE) return;
  TermKey key = key_of(query_cell(goal));
  if (find_compiled(key.functor, key.arity) || has_live_fact(key)) return;
  runtime.query.unknown_call = key;
}

void note_unknown_call() {
  TermKey key = runtime.query.unknown_call;
  if (!notes_wanted() || key.functor == ATOM_NONE) return;
  const char* name = atom_name(key.functor);
  if (!name) name = "";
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
