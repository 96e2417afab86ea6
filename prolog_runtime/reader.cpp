#include "reader.h"

#include <cstring>

#include "atoms.h"
#include "query_vars.h"
#include "text_bytes.h"

namespace prolog {

namespace {

// One read of the query text: the position of the next byte to look at,
// which only moves forward, whether a name could not be interned (and
// where the first such name stands), and the caller's record of why
// reading stopped.
struct Reader {
  const char* text;
  ReadStop* stop;
  std::uint32_t position = 0;
  bool intern_failed = false;
  std::uint32_t intern_failed_at = 0;

  char peek(std::uint32_t ahead = 0) const { return text[position + ahead]; }
  void skip(std::uint32_t count = 1) { position += count; }

  // A failure passes up without reading on, so the last one recorded
  // before a syntax error is its cause.
  CellRef fail(Expected expected, std::uint32_t at) {
    stop->failure = {at, expected};
    return NO_CELL;
  }
  CellRef fail(Expected expected) { return fail(expected, position); }
};

char skip_blanks(Reader& r) {
  while (is_blank(r.peek())) r.skip();
  return r.peek();
}

bool expect_char(Reader& r, char c) {
  if (skip_blanks(r) != c) return false;
  r.skip();
  return true;
}

// name -> name_byte {name_byte}; copied into the token buffer.
std::uint32_t read_name(Reader& r) {
  std::uint32_t length = 0;
  while (is_name_byte(r.peek()) && length < MAX_LINE_LENGTH) {
    runtime.arena.token_buffer[length++] = r.peek();
    r.skip();
  }
  runtime.arena.token_buffer[length] = '\0';
  return length;
}

// REQUIRES: the token was read from `at`.
AtomId intern_token(Reader& r, std::uint32_t length, std::uint32_t at) {
  AtomId id = intern_atom(runtime.arena.token_buffer, length);
  if (id == ATOM_NONE && !r.intern_failed) {
    r.intern_failed = true;
    r.intern_failed_at = at;
  }
  return id;
}

CellRef read_primary(Reader& r);

// quoted -> quote {byte other than quote} quote
// Text with no closing quote fails with only the opening quote consumed:
// the closing quote is looked for before anything more is consumed, so an
// argument list the text stands in ends there, and the enclosing reader
// goes on from the byte after the opening quote.
CellRef read_quoted(Reader& r, char quote) {
  const std::uint32_t opened_at = r.position;
  r.skip();
  std::uint32_t length = 0;
  while (r.peek(length) != quote) {
    if (r.peek(length) == '\0') return r.fail(Expected::CLOSING_QUOTE, opened_at);
    ++length;
  }
  std::memcpy(runtime.arena.token_buffer, r.text + r.position, length);
  runtime.arena.token_buffer[length] = '\0';
  r.skip(length + 1);
  AtomId id = intern_token(r, length, opened_at);
  return quote == '"' ? make_str(id) : make_atom(id);
}

// integer -> ["-"] {digit}, wrapping in 32 bits
CellRef read_integer(Reader& r) {
  bool negative = r.peek() == '-';
  if (negative) r.skip();
  std::uint32_t value = 0;
  while (is_digit(r.peek())) {
    value = value * 10 + static_cast<std::uint32_t>(r.peek() - '0');
    r.skip();
  }
  if (negative) value = 0u - value;
  return make_int(static_cast<std::int32_t>(value));
}

// args -> ")" | primary ("," args | ")"); an argument that fails, or is
// followed by anything else, ends the list there and is dropped. `closed`
// tells whether the list's ")" was read.
CellRef read_args(Reader& r, std::int32_t* count, bool* closed) {
  *count = 0;
  *closed = false;
  if (skip_blanks(r) == ')') {
    r.skip();
    *closed = true;
    return NO_CELL;
  }
  CellRef argument = read_primary(r);
  if (argument == NO_CELL) return NO_CELL;
  char next = skip_blanks(r);
  if (next == ',') {
    r.skip();
    std::int32_t rest_count;
    CellRef rest = read_args(r, &rest_count, closed);
    *count = rest_count + 1;
    return make_arg(argument, rest);
  }
  if (next == ')') {
    r.skip();
    *count = 1;
    *closed = true;
    return make_arg(argument, NO_CELL);
  }
  return r.fail(Expected::ARGUMENT_NEXT);
}

// The first argument list that ended before its ")" is kept for the notes.
void note_cut_short(Reader& r, AtomId functor, std::int32_t arity, std::uint32_t name_at) {
  if (r.stop->cut_short) return;
  r.stop->cut_short = true;
  r.stop->cut_functor = functor;
  r.stop->cut_arity = arity;
  r.stop->cut_name_at = name_at;
  r.stop->cut_fault = r.stop->failure;
}

// atom_or_compound -> name ["(" args]
CellRef read_atom_or_compound(Reader& r) {
  const std::uint32_t name_at = r.position;
  AtomId id = intern_token(r, read_name(r), name_at);
  if (skip_blanks(r) != '(') return make_atom(id);
  r.skip();
  std::int32_t arity;
  bool closed;
  CellRef chain = read_args(r, &arity, &closed);
  if (!closed) note_cut_short(r, id, arity, name_at);
  return make_struct(id, arity, chain);
}

// list -> primary ("," list | "|" primary "]" | "]"), after "[" and blanks
CellRef read_list(Reader& r) {
  CellRef head = read_primary(r);
  if (head == NO_CELL) return NO_CELL;
  switch (skip_blanks(r)) {
    case ',': {
      r.skip();
      CellRef rest = read_list(r);
      if (rest == NO_CELL) return NO_CELL;
      return make_cons(head, rest);
    }
    case '|': {
      r.skip();
      CellRef tail = read_primary(r);
      if (tail == NO_CELL) return NO_CELL;
      if (!expect_char(r, ']')) return r.fail(Expected::LIST_END);
      return make_cons(head, tail);
    }
    case ']':
      r.skip();
      return make_cons(head, make_nil());
    default:
      return r.fail(Expected::LIST_NEXT);
  }
}

// primary -> "[" [list] | "!" | string | quoted_atom | integer | variable
//          | atom_or_compound
CellRef read_primary(Reader& r) {
  char c = skip_blanks(r);
  if (c == '[') {
    r.skip();
    if (skip_blanks(r) != ']') return read_list(r);
    r.skip();
    return make_nil();
  }
  if (c == '!') {
    r.skip();
    return make_atom(ATOM_CUT);
  }
  if (c == '"' || c == '\'') return read_quoted(r, c);
  if (c == '-' || is_digit(c)) return read_integer(r);
  if (starts_variable(c)) {
    const std::uint32_t name_at = r.position;
    std::uint32_t length = read_name(r);
    CellRef variable = query_var(runtime.arena.token_buffer, length);
    return variable != NO_CELL ? variable : r.fail(Expected::FEWER_VARIABLES, name_at);
  }
  if (is_lower(c)) return read_atom_or_compound(r);
  return r.fail(Expected::TERM);
}

// The comparison operators. An operator is its first byte, optionally
// followed (blanks allowed between) by a second; second == 0 is the
// operator written alone.
struct Operator {
  char first;
  char second;
  AtomId functor;
};
constexpr Operator OPERATORS[] = {
    {'=', '=', ATOM_EQUAL},         {'=', '<', ATOM_LESS_EQUAL},
    {'=', 0, ATOM_UNIFY},           {'\\', '=', ATOM_NOT_UNIFY},
    {'\\', 0, ATOM_NOT_UNIFY},      {'<', '=', ATOM_LESS_EQUAL},
    {'<', 0, ATOM_LESS},            {'>', '=', ATOM_GREATER_EQUAL},
    {'>', 0, ATOM_GREATER},
};

bool starts_operator(char c) {
  for (const Operator& op : OPERATORS) {
    if (op.first == c) return true;
  }
  return false;
}

// Consumes an operator whose first byte is at the read position.
AtomId read_operator(Reader& r) {
  char first = r.peek();
  r.skip();
  char second = skip_blanks(r);
  for (const Operator& op : OPERATORS) {
    if (op.first != first) continue;
    if (op.second == 0) return op.functor;
    if (op.second == second) {
      r.skip();
      return op.functor;
    }
  }
  return ATOM_NONE;
}

// goal -> primary [operator primary]
CellRef read_goal(Reader& r) {
  CellRef left = read_primary(r);
  if (left == NO_CELL) return NO_CELL;
  if (!starts_operator(skip_blanks(r))) return left;
  AtomId functor = read_operator(r);
  CellRef right = read_primary(r);
  if (right == NO_CELL) return NO_CELL;
  CellRef chain = make_arg(left, make_arg(right, NO_CELL));
  return make_struct(functor, 2, chain);
}

// goal_chain -> goal ["," goal_chain | "."]
CellRef read_goal_chain(Reader& r) {
  CellRef goal = read_goal(r);
  if (goal == NO_CELL) return NO_CELL;
  CellRef rest = NO_CELL;
  char next = skip_blanks(r);
  if (next == ',') {
    r.skip();
    rest = read_goal_chain(r);
  } else if (next == '.') {
    r.skip();
    r.stop->full_stop = true;
  }
  return make_arg(goal, rest);
}

}  // namespace

// query -> ["?" ["-"]] goal_chain
CellRef read_query(ReadStop* stop) {
  *stop = ReadStop{};
  stop->failure.at = NOWHERE;
  Reader r{runtime.arena.input_line, stop};
  clear_query_vars();
  if (skip_blanks(r) == '?') {
    r.skip();
    expect_char(r, '-');
  }
  CellRef chain = read_goal_chain(r);
  stop->at = r.position;
  if (!r.intern_failed) return chain;
  stop->failure = {r.intern_failed_at, Expected::FEWER_NAMES};
  return NO_CELL;
}

}  // namespace prolog
