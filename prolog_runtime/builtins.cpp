#include "builtins.h"

#include <array>

#include "atoms.h"
#include "bindings.h"
#include "clause_store.h"
#include "console.h"
#include "repl.h"
#include "solver.h"
#include "unify.h"
#include "writer.h"

namespace prolog {

namespace {

inline CellRef arg0(CellRef goal) { return get_arg(goal, 0); }
inline CellRef arg1(CellRef goal) { return get_arg(goal, 1); }
inline std::int32_t tag_of(CellRef t) { return query_cell(deref(t)).tag; }

inline void continue_if(bool holds, CellRef rest) {
  if (holds) solve(rest);
}

void do_true(CellRef, CellRef rest) { solve(rest); }
void do_fail(CellRef, CellRef) {}

// Prunes the alternatives opened before the `!` once its rest is proved;
// they pop their own frames on the way out, so no frame is removed under a
// running alternative.
void do_cut(CellRef, CellRef rest) {
  solve(rest);
  if (runtime.query.unwinding == Unwind::NONE) runtime.query.unwinding = Unwind::CUT;
}

void do_nl(CellRef, CellRef rest) {
  write_text("\r\n");
  solve(rest);
}
void do_repl(CellRef, CellRef) { enter_repl(); }
void do_halt(CellRef, CellRef) { end_run(0); }

void do_write(CellRef goal, CellRef rest) {
  write_term(arg0(goal));
  solve(rest);
}
void do_writeln(CellRef goal, CellRef rest) {
  write_term(arg0(goal));
  write_text("\r\n");
  solve(rest);
}

void do_var(CellRef goal, CellRef rest) {
  continue_if(tag_of(arg0(goal)) == TAG_VAR, rest);
}
void do_nonvar(CellRef goal, CellRef rest) {
  continue_if(tag_of(arg0(goal)) != TAG_VAR, rest);
}
void do_atom(CellRef goal, CellRef rest) {
  continue_if(tag_of(arg0(goal)) == TAG_ATOM, rest);
}
void do_integer(CellRef goal, CellRef rest) {
  continue_if(tag_of(arg0(goal)) == TAG_INT, rest);
}
void do_string(CellRef goal, CellRef rest) {
  continue_if(tag_of(arg0(goal)) == TAG_STR, rest);
}

// asserta adds its fact at the end too: the store keeps assertion order.
void do_assert(CellRef goal, CellRef rest) {
  if (!assert_fact(arg0(goal))) return;
  note_lasting_change(LastingChange::APPENDED);
  solve(rest);
}
void do_retract(CellRef goal, CellRef rest) {
  if (!retract_fact(arg0(goal))) return;
  note_lasting_change(LastingChange::REWRITTEN);
  solve(rest);
}

void do_unify(CellRef goal, CellRef rest) {
  continue_if(unify(arg0(goal), arg1(goal)), rest);
}
// `\=` holds when the two terms could not be unified; it keeps no binding.
void do_not_unify(CellRef goal, CellRef rest) {
  continue_if(!unifiable(arg0(goal), arg1(goal)), rest);
}
// `==` holds when the two terms could be unified; it keeps no binding.
void do_equal(CellRef goal, CellRef rest) {
  continue_if(unifiable(arg0(goal), arg1(goal)), rest);
}

// The comparisons hold only between two integers; anything else fails.
template <bool (*holds)(std::int32_t, std::int32_t)>
void do_compare(CellRef goal, CellRef rest) {
  const Cell& left = query_cell(deref(arg0(goal)));
  const Cell& right = query_cell(deref(arg1(goal)));
  if (left.tag != TAG_INT || right.tag != TAG_INT) return;
  continue_if(holds(int_of(left), int_of(right)), rest);
}
bool less(std::int32_t a, std::int32_t b) { return a < b; }
bool less_equal(std::int32_t a, std::int32_t b) { return a <= b; }
bool greater(std::int32_t a, std::int32_t b) { return a > b; }
bool greater_equal(std::int32_t a, std::int32_t b) { return a >= b; }

struct Builtin {
  AtomId functor;
  std::int32_t arity;
  BuiltinHandler handler;
};

constexpr Builtin BUILTINS[] = {
    {ATOM_TRUE, 0, do_true},
    {ATOM_FAIL, 0, do_fail},
    {ATOM_CUT, 0, do_cut},
    {ATOM_NL, 0, do_nl},
    {ATOM_REPL, 0, do_repl},
    {ATOM_HALT, 0, do_halt},
    {ATOM_QUIT, 0, do_halt},
    {ATOM_WRITE, 1, do_write},
    {ATOM_WRITELN, 1, do_writeln},
    {ATOM_VAR, 1, do_var},
    {ATOM_NONVAR, 1, do_nonvar},
    {ATOM_ATOM, 1, do_atom},
    {ATOM_INTEGER, 1, do_integer},
    {ATOM_STRING, 1, do_string},
    {ATOM_ASSERT, 1, do_assert},
    {ATOM_ASSERTA, 1, do_assert},
    {ATOM_ASSERTZ, 1, do_assert},
    {ATOM_RETRACT, 1, do_retract},
    {ATOM_UNIFY, 2, do_unify},
    {ATOM_NOT_UNIFY, 2, do_not_unify},
    {ATOM_EQUAL, 2, do_equal},
    {ATOM_LESS, 2, do_compare<less>},
    {ATOM_LESS_EQUAL, 2, do_compare<less_equal>},
    {ATOM_GREATER, 2, do_compare<greater>},
    {ATOM_GREATER_EQUAL, 2, do_compare<greater_equal>},
};
static_assert(std::size(BUILTINS) == 25);

// Every built-in has a built-in functor and an arity of at most 2, so the
// table folds into a direct index by (functor, arity).
constexpr std::int32_t MAX_BUILTIN_ARITY = 2;
using BuiltinIndex =
    std::array<std::array<BuiltinHandler, MAX_BUILTIN_ARITY + 1>,
               BUILTIN_ATOM_COUNT + 1>;

constexpr BuiltinIndex make_index() {
  BuiltinIndex index{};
  for (const Builtin& row : BUILTINS) index[row.functor][row.arity] = row.handler;
  return index;
}
constexpr BuiltinIndex BUILTIN_INDEX = make_index();

}  // namespace

BuiltinHandler find_builtin(AtomId functor, std::int32_t arity) {
  if (functor < 1 || functor > BUILTIN_ATOM_COUNT) return nullptr;
  if (arity < 0 || arity > MAX_BUILTIN_ARITY) return nullptr;
  return BUILTIN_INDEX[functor][arity];
}

}  // namespace prolog
