/*
 * Reads a typed line, or a goal's name and arity, for signs of standard Prolog habits and writes a
 * note of advice for each. scan walks the line once, jumping over quoted text, and flags habits
 * from symbol sequences, the name `is`, a "-" or "/" between operands, and the first capitalised
 * name before "("; note_habits decides from the ReadStop whether that scan runs, and adds the
 * missing-full-stop note. note_standard_predicate looks a name up in blank-separated lists
 * instead. Every note ends with the pointer to the guide.
 */
#include "habits.h"

#include <cstring>

#include "note_text.h"
#include "text_bytes.h"

namespace prolog {

namespace {

// The order of Habit indexes both ADVICE and Seen::habits and is the order in which note_habits
// writes its notes; COUNT is no habit but sizes both, so a new habit goes before it.
enum class Habit : std::uint8_t {
  RULE,
  DISJUNCTION,
  IF_THEN,
  NEGATION,
  ARITHMETIC,
  LISTS,
  OUTPUT,
  LOADING,
  HELP,
  ALL_SOLUTIONS,
  META_CALL,
  TEXT,
  TERMS,
  TYPE_TESTS,
  DATABASE,
  READING,
  DEBUGGER,
  HALT_ARGUMENT,
  COUNT,
};

// What to do here instead, for each habit.
constexpr const char* ADVICE[] = {
    "there are no rules (`:-`) here: only facts, added with assert, as in assert(likes(ann, tea))",
    "there is no `;` (or) here: ask one query for each alternative",
    "there is no `->` (if-then) here: a chain of goals goes on only while each goal holds",
    "there is no `\\+` (not) here: X \\= Y holds when X and Y do not unify",
    ("there is no arithmetic here (no is, +, -, *, / or =:=): = only unifies, and <, =<, > and "
     ">= compare integers"),
    "take a list apart by unification instead, as in [H | T] = [a, b]",
    "write with write/1, writeln/1 and nl/0",
    "no program can be loaded or listed: add facts with assert/1",
    "see prolog_runtime --help and the user's guide",
    "every solution is written anyway, one line each",
    "a variable bound to a goal can be called: G = true, G",
    "atoms and strings cannot be taken apart or joined here",
    "take a term apart by unification instead, as in f(A, B) = T",
    "the type tests are var/1, nonvar/1, atom/1, integer/1 and string/1",
    "retract/1 removes one fact each time it is called",
    "each line typed at the prompt is one query; nothing else is read",
    "there is no debugger: write/1 shows what a goal has bound",
    "halt and quit take no argument here: halt.",
};
// A habit without advice, or advice without a habit, stops the build instead of shifting later
// habits onto a neighbour's text.
static_assert(sizeof ADVICE / sizeof ADVICE[0] == static_cast<int>(Habit::COUNT),
              "one advice a habit");

constexpr const char* GUIDE_POINTER = " (user's guide: Coming from standard Prolog)";

// Predicates of standard Prolog that this runtime does not have, their
// names separated by blanks, by the habit each stands for.
struct StandardPredicates {
  Habit habit;
  const char* names;
};
// A name listed under two habits would get only the first one's advice, since
// note_standard_predicate returns at the first list that holds it.
constexpr StandardPredicates STANDARD_PREDICATES[] = {
    {Habit::LISTS, "member memberchk append length nth0 nth1 reverse last msort sort sum_list "
                   "max_list min_list is_list delete select exclude include maplist foldl numlist"},
    {Habit::OUTPUT, "format print writeq write_canonical print_message tab put_char"},
    {Habit::LOADING, "listing consult ensure_loaded make use_module edit"},
    {Habit::HELP, "help apropos"},
    {Habit::ALL_SOLUTIONS, "findall bagof setof forall aggregate_all"},
    {Habit::META_CALL, "call once ignore catch"},
    {Habit::NEGATION, "not"},
    {Habit::TEXT, "atom_length atom_concat atom_chars atom_codes atom_string atom_number sub_atom "
                  "string_concat string_chars string_codes split_string upcase_atom char_code "
                  "number_codes term_to_atom"},
    {Habit::TERMS, "functor arg copy_term"},
    {Habit::TYPE_TESTS, "number atomic compound callable"},
    {Habit::ARITHMETIC, "is between succ plus"},
    {Habit::DATABASE, "retractall abolish"},
    {Habit::READING, "read read_term"},
    {Habit::DEBUGGER, "trace notrace spy nospy"},
};

// Whether `name` is one of the blank-separated `names`.
bool is_one_of(const char* names, const char* name) {
  // Each word runs to the next blank or the NUL and matches only when its length equals the
  // name's, so a prefix never matches. Example: in "help apropos", "help" matches the first word
  // (4 bytes each); "hel" is 3 bytes against 4 and 7, so the result is false.
  const std::size_t length = std::strlen(name);
  for (const char* at = names; *at != '\0';) {
    const char* end = std::strchr(at, ' ');
    if (!end) end = at + std::strlen(at);
    if (static_cast<std::size_t>(end - at) == length && std::strncmp(at, name, length) == 0) {
      return true;
    }
    // Stepping past the blank only when there is one leaves `at` on the closing NUL after the last
    // word, which ends the loop.
    at = *end == ' ' ? end + 1 : end;
  }
  return false;
}

// Names that take no argument here, but one in standard Prolog.
constexpr const char* WITHOUT_ARGUMENT = "halt quit";

void write_advice(Habit habit) {
  Note note;
  note.add(ADVICE[static_cast<int>(habit)]);
  note.add(GUIDE_POINTER);
  note.write();
}

// A name with a capital letter before "(" reads as a variable, and the
// chain ends at the "(".
void note_capital_name(const char* name, std::uint32_t length) {
  Note note;
  note.add("`");
  note.add_shown(name, length);
  note.add("` starts with a capital letter, so it is a variable: names of predicates start "
           "with a lower-case letter");
  note.add(GUIDE_POINTER);
  note.write();
}

// The habits a line's text shows, outside quotes, and where the first name
// with a capital letter before "(" stands.
struct Seen {
  // Indexed by Habit. capital_at stays ~0u when no such name was seen; otherwise it and
  // capital_length give the name's bytes within the line.
  bool habits[static_cast<int>(Habit::COUNT)];
  std::uint32_t capital_at;
  std::uint32_t capital_length;
};

// The last byte before `at` that is no blank, or 0.
char byte_before(const char* line, std::uint32_t at) {
  while (at > 0 && is_blank(line[at - 1])) --at;
  return at > 0 ? line[at - 1] : '\0';
}

// A "-" or "/" between two operands is arithmetic; a "-" before a number
// is its sign, and name/digits names a predicate.
bool is_operator_between(const char* line, std::uint32_t at) {
  char before = byte_before(line, at);
  // Example: in "f(a) - b" the byte before "-" is ")", so it counts as arithmetic; in "foo/2" a
  // digit follows the "/", so it names a predicate; a "-" whose nearest byte before is no name
  // byte, ")" or "]" is taken as a sign.
  if (!is_name_byte(before) && before != ')' && before != ']') return false;
  return !(line[at] == '/' && is_digit(line[at + 1]));
}

// Symbol sequences of standard Prolog, longest first where one begins
// another.
struct Symbol {
  const char* text;
  Habit habit;
};
constexpr Symbol SYMBOLS[] = {
    {":-", Habit::RULE},       {"->", Habit::IF_THEN},     {";", Habit::DISJUNCTION},
    {"\\+", Habit::NEGATION},  {"=:=", Habit::ARITHMETIC}, {"=\\=", Habit::ARITHMETIC},
    {"+", Habit::ARITHMETIC},  {"*", Habit::ARITHMETIC},
};

Seen scan(const char* line) {
  Seen seen{};
  seen.capital_at = ~0u;
  auto saw = [&seen](Habit habit) { seen.habits[static_cast<int>(habit)] = true; };
  for (std::uint32_t at = 0; line[at] != '\0';) {
    char c = line[at];
    // Quoted text is jumped over to the next quote of the same kind, or to the line's end when
    // none closes it, so nothing inside a quote names a habit.
    if (c == '\'' || c == '"') {
      const char* closing = std::strchr(line + at + 1, c);
      at = closing ? static_cast<std::uint32_t>(closing - line) + 1
                   : static_cast<std::uint32_t>(std::strlen(line));
      continue;
    }
    // A whole name is taken at once, so "is" counts only as the entire name ("this" or "isa" do
    // not), and the byte checked for "(" is the first after the name and any blanks.
    if (is_name_byte(c)) {
      std::uint32_t end = at;
      while (is_name_byte(line[end])) ++end;
      std::uint32_t after = end;
      while (is_blank(line[after])) ++after;
      if (end - at == 2 && std::strncmp(line + at, "is", 2) == 0) saw(Habit::ARITHMETIC);
      // Only the first such name is kept: capital_at is set only while it still holds ~0u.
      if (starts_variable(c) && line[after] == '(' && seen.capital_at == ~0u) {
        seen.capital_at = at;
        seen.capital_length = end - at;
      }
      at = end;
      continue;
    }
    const Symbol* found = nullptr;
    for (const Symbol& symbol : SYMBOLS) {
      if (std::strncmp(line + at, symbol.text, std::strlen(symbol.text)) == 0) {
        found = &symbol;
        break;
      }
    }
    if (found) {
      saw(found->habit);
      // Skipping all of the symbol's bytes means the "-" of ":-" or "->" is never reached alone
      // and taken for arithmetic.
      at += static_cast<std::uint32_t>(std::strlen(found->text));
      continue;
    }
    // Every other byte, a counted "-" or "/" among them, moves the scan on by one.
    if ((c == '-' || c == '/') && is_operator_between(line, at)) saw(Habit::ARITHMETIC);
    ++at;
  }
  return seen;
}

bool only_blanks_from(const char* line, std::uint32_t at) {
  while (is_blank(line[at])) ++at;
  return line[at] == '\0';
}

void note_missing_full_stop() {
  Note note;
  note.add("no full stop ends this line: here the line's end ends the query, which cannot go "
           "on over the next line");
  note.add(GUIDE_POINTER);
  note.write();
}

}  // namespace

void note_habits(const char* line, const ReadStop& stop, bool read) {
  // Text after the query's full stop is no part of it, whatever it holds.
  const bool stopped_early = read && !stop.full_stop && !only_blanks_from(line, stop.at);
  // The scan runs when the read failed, when it stopped before a full stop with more text after
  // it, or when it cut an argument list short without one; a line read through its full stop gets
  // no habit notes.
  if (!read || stopped_early || (stop.cut_short && !stop.full_stop)) {
    const Seen seen = scan(line);
    // Each flagged habit is written once, however often it shows in the line, and the
    // capitalised-name note follows all the advice.
    for (int habit = 0; habit < static_cast<int>(Habit::COUNT); ++habit) {
      if (!seen.habits[habit]) continue;
      write_advice(static_cast<Habit>(habit));
    }
    if (seen.capital_at != ~0u) note_capital_name(line + seen.capital_at, seen.capital_length);
  }
  // Example: "likes(ann, tea)" read to its end with no full stop gets the note; a blank line does
  // not, nor does a line whose read stopped before its end.
  const bool ended_at_line_end = only_blanks_from(line, stop.at);
  if (!stop.full_stop && ended_at_line_end && !only_blanks_from(line, 0)) {
    note_missing_full_stop();
  }
}

bool note_standard_predicate(const char* name, std::int32_t arity) {
  // halt and quit with any argument get only this advice; with arity 0 they go on to the lists
  // below, which do not name them, so the result is false.
  if (arity > 0 && is_one_of(WITHOUT_ARGUMENT, name)) {
    write_advice(Habit::HALT_ARGUMENT);
    return true;
  }
  for (const StandardPredicates& predicates : STANDARD_PREDICATES) {
    if (!is_one_of(predicates.names, name)) continue;
    Note note;
    // Unlike write_advice, this note opens with the name as typed, then its habit's advice, then
    // the guide pointer.
    note.add_shown(name, static_cast<std::uint32_t>(std::strlen(name)));
    note.add(" is a predicate of standard Prolog that this runtime does not have: ");
    note.add(ADVICE[static_cast<int>(predicates.habit)]);
    note.add(GUIDE_POINTER);
    note.write();
    return true;
  }
  return false;
}

}  // namespace prolog
