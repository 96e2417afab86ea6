#include "reader.h"

#include <cstring>

#include "atoms.h"
#include "query_vars.h"

namespace prolog {

namespace {

// One read of the query text: the position of the next byte to look at,
// which only moves forward, and whether a name could not be interned.
struct Reader {
  const char* text;
  std::uint32_t position = 0;
  bool intern_failed = false;

  char peek(std::uint32_t ahead = 0) const { return text[position + ahead]; }
  void skip(std::uint32_t count = 1) { position += count; }
};

inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_name_byte(char c) {
  return is_digit(c) || is_lower(c) || is_upper(c) || c == '_';
}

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

AtomId intern_token(Reader& r, std::uint32_t length) {
  AtomId id = intern_atom(runtime.arena.token_buffer, length);
  if (id == ATOM_NONE) r.intern_failed = true;
  return id;
}

CellRef read_primary(Reader& r);

// quoted -> quote {byte other than quote} quote
// Text with no closing quote fails with only the opening quote consumed:
// the closing quote is looked for before anything more is consumed, so an
// argument list the text stands in ends there, and the enclosing reader
// goes on from the byte after the opening quote.
CellRef read_quoted(Reader& r, char quote) {
  r.skip();
  std::uint32_t length = 0;
  while (r.peek(length) != quote) {
    if (r.peek(length) == '\0') return NO_CELL;
    ++length;
  }
  std::memcpy(runtime.arena.token_buffer, r.text + r.position, length);
  runtime.arena.token_buffer[length] = '\0';
  r.skip(length + 1);
  AtomId id = intern_token(r, length);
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
// followed by anything else, ends the list there and is dropped.
CellRef read_args(Reader& r, std::int32_t* count) {
  *count = 0;
  if (skip_blanks(r) == ')') {
    r.skip();
    return NO_CELL;
  }
  CellRef argument = read_primary(r);
  if (argument == NO_CELL) return NO_CELL;
  char next = skip_blanks(r);
  if (next == ',') {
    r.skip();
    std::int32_t rest_count;
    CellRef rest = read_args(r, &rest_count);
    *count = rest_count + 1;
    return make_arg(argument, rest);
  }
  if (next == ')') {
    r.skip();
    *count = 1;
    return make_arg(argument, NO_CELL);
  }
  return NO_CELL;
}

// atom_or_compound -> name ["(" args]
CellRef read_atom_or_compound(Reader& r) {
  AtomId id = intern_token(r, read_name(r));
  if (skip_blanks(r) != '(') return make_atom(id);
  r.skip();
  std::int32_t arity;
  CellRef chain = read_args(r, &arity);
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
      if (tail == NO_CELL || !expect_char(r, ']')) return NO_CELL;
      return make_cons(head, tail);
    }
    case ']':
      r.skip();
      return make_cons(head, make_nil());
    default:
      return NO_CELL;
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
  if (is_upper(c) || c == '_') {
    std::uint32_t length = read_name(r);
    return query_var(runtime.arena.token_buffer, length);
  }
  if (is_lower(c)) return read_atom_or_compound(r);
  return NO_CELL;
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
  }
  return make_arg(goal, rest);
}

}  // namespace

// query -> ["?" ["-"]] goal_chain
CellRef read_query() {
  Reader r{runtime.arena.input_line};
  clear_query_vars();
  if (skip_blanks(r) == '?') {
    r.skip();
    expect_char(r, '-');
  }
  CellRef chain = read_goal_chain(r);
  runtime.query.read_position = r.position;
  return r.intern_failed ? NO_CELL : chain;
}

}  // namespace prolog
