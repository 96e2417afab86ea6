#include "reader.h"

#include "atoms.h"
#include "query_vars.h"

namespace prolog {

namespace {

inline char peek() { return runtime.arena.input_line[runtime.query.read_position]; }

inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_name_byte(char c) {
  return is_digit(c) || is_lower(c) || is_upper(c) || c == '_';
}

char skip_blanks() {
  while (is_blank(peek())) ++runtime.query.read_position;
  return peek();
}

int expect_char(char c) {
  if (skip_blanks() != c) return 0;
  ++runtime.query.read_position;
  return 1;
}

// name -> name_byte {name_byte}; copied into the token buffer.
std::uint32_t read_name() {
  std::uint32_t length = 0;
  while (is_name_byte(peek()) && length < MAX_LINE_LENGTH) {
    runtime.arena.token_buffer[length++] = peek();
    ++runtime.query.read_position;
  }
  runtime.arena.token_buffer[length] = '\0';
  return length;
}

AtomId intern_token(std::uint32_t length) {
  AtomId id = intern_atom(runtime.arena.token_buffer, length);
  if (id == ATOM_NONE) runtime.query.intern_failed = true;
  return id;
}

CellRef read_primary();

// quoted -> quote {byte other than quote} quote
CellRef read_quoted(char quote) {
  ++runtime.query.read_position;
  std::uint32_t length = 0;
  while (peek() != quote) {
    if (peek() == '\0') return NO_CELL;
    runtime.arena.token_buffer[length++] = peek();
    ++runtime.query.read_position;
  }
  ++runtime.query.read_position;
  runtime.arena.token_buffer[length] = '\0';
  AtomId id = intern_token(length);
  return quote == '"' ? make_str(id) : make_atom(id);
}

// integer -> ["-"] {digit}, wrapping in 32 bits
CellRef read_integer() {
  bool negative = peek() == '-';
  if (negative) ++runtime.query.read_position;
  std::uint32_t value = 0;
  while (is_digit(peek())) {
    value = value * 10 + static_cast<std::uint32_t>(peek() - '0');
    ++runtime.query.read_position;
  }
  if (negative) value = 0u - value;
  return make_int(static_cast<std::int32_t>(value));
}

// args -> ")" | primary ("," args | ")"); an argument that fails, or is
// followed by anything else, ends the list there and is dropped.
CellRef read_args(std::int32_t* count) {
  *count = 0;
  if (skip_blanks() == ')') {
    ++runtime.query.read_position;
    return NO_CELL;
  }
  CellRef argument = read_primary();
  if (argument == NO_CELL) return NO_CELL;
  char next = skip_blanks();
  if (next == ',') {
    ++runtime.query.read_position;
    std::int32_t rest_count;
    CellRef rest = read_args(&rest_count);
    *count = rest_count + 1;
    return make_arg(argument, rest);
  }
  if (next == ')') {
    ++runtime.query.read_position;
    *count = 1;
    return make_arg(argument, NO_CELL);
  }
  return NO_CELL;
}

// atom_or_compound -> name ["(" args]
CellRef read_atom_or_compound() {
  AtomId id = intern_token(read_name());
  if (skip_blanks() != '(') return make_atom(id);
  ++runtime.query.read_position;
  std::int32_t arity;
  CellRef chain = read_args(&arity);
  return make_struct(id, arity, chain);
}

// list -> primary ("," list | "|" primary "]" | "]"), after "[" and blanks
CellRef read_list() {
  CellRef head = read_primary();
  if (head == NO_CELL) return NO_CELL;
  switch (skip_blanks()) {
    case ',': {
      ++runtime.query.read_position;
      CellRef rest = read_list();
      if (rest == NO_CELL) return NO_CELL;
      return make_cons(head, rest);
    }
    case '|': {
      ++runtime.query.read_position;
      CellRef tail = read_primary();
      if (tail == NO_CELL || !expect_char(']')) return NO_CELL;
      return make_cons(head, tail);
    }
    case ']':
      ++runtime.query.read_position;
      return make_cons(head, make_nil());
    default:
      return NO_CELL;
  }
}

// primary -> "[" [list] | "!" | string | quoted_atom | integer | variable
//          | atom_or_compound
CellRef read_primary() {
  char c = skip_blanks();
  if (c == '[') {
    ++runtime.query.read_position;
    if (skip_blanks() != ']') return read_list();
    ++runtime.query.read_position;
    return make_nil();
  }
  if (c == '!') {
    ++runtime.query.read_position;
    return make_atom(ATOM_CUT);
  }
  if (c == '"' || c == '\'') return read_quoted(c);
  if (c == '-' || is_digit(c)) return read_integer();
  if (is_upper(c) || c == '_') {
    std::uint32_t length = read_name();
    return query_var(runtime.arena.token_buffer, length);
  }
  if (is_lower(c)) return read_atom_or_compound();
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
AtomId read_operator() {
  char first = peek();
  ++runtime.query.read_position;
  char second = skip_blanks();
  for (const Operator& op : OPERATORS) {
    if (op.first != first) continue;
    if (op.second == 0) return op.functor;
    if (op.second == second) {
      ++runtime.query.read_position;
      return op.functor;
    }
  }
  return ATOM_NONE;
}

// goal -> primary [operator primary]
CellRef read_goal() {
  CellRef left = read_primary();
  if (left == NO_CELL) return NO_CELL;
  if (!starts_operator(skip_blanks())) return left;
  AtomId functor = read_operator();
  CellRef right = read_primary();
  if (right == NO_CELL) return NO_CELL;
  CellRef chain = make_arg(left, make_arg(right, NO_CELL));
  return make_struct(functor, 2, chain);
}

// goal_chain -> goal ["," goal_chain | "."]
CellRef read_goal_chain() {
  CellRef goal = read_goal();
  if (goal == NO_CELL) return NO_CELL;
  CellRef rest = NO_CELL;
  char next = skip_blanks();
  if (next == ',') {
    ++runtime.query.read_position;
    rest = read_goal_chain();
  } else if (next == '.') {
    ++runtime.query.read_position;
  }
  return make_arg(goal, rest);
}

}  // namespace

// query -> ["?" ["-"]] goal_chain
CellRef read_query() {
  runtime.query.read_position = 0;
  runtime.query.intern_failed = false;
  clear_query_vars();
  if (skip_blanks() == '?') {
    ++runtime.query.read_position;
    expect_char('-');
  }
  CellRef chain = read_goal_chain();
  return runtime.query.intern_failed ? NO_CELL : chain;
}

}  // namespace prolog
