#include "writer.h"

#include "atoms.h"
#include "bindings.h"
#include "console.h"
#include "platform.h"
#include "query_vars.h"

namespace prolog {

namespace {

char number_text[os::INT_TEXT_SIZE];

// A path deeper than the QueryHeap has cells is cut as cyclic; once one
// was, the rest of the term writes at most that many nodes more. Without
// that bound X = f(X, X) writes every path to the full depth: 2^depth nodes.

// True when the writing stops here with a marker.
bool cut_here(std::int32_t& depth) {
  if (--depth >= 0 && (!runtime.query.writer_cut_made || --runtime.query.writer_nodes_left >= 0)) return false;
  runtime.query.writer_cut_made = true;
  return true;
}

void write_within(CellRef t, std::int32_t depth);

// list -> "[" element {", " element} [" | " tail] "]"
void write_list(CellRef t, std::int32_t depth) {
  write_text("[");
  bool first = true;
  for (;;) {
    CellRef c = deref(t);
    const Cell& cell = query_cell(c);
    if (cell.tag == TAG_NIL) break;
    if (cell.tag != TAG_CONS) {
      write_text(" | ");
      write_within(c, depth);
      break;
    }
    if (cut_here(depth)) {
      write_text(first ? CYCLE_MARKER : ", ...");
      break;
    }
    if (!first) write_text(", ");
    write_within(head_of(cell), depth);
    t = tail_of(cell);
    first = false;
  }
  write_text("]");
}

// compound -> name "(" argument {", " argument} ")"
void write_compound(const Cell& cell, std::int32_t depth) {
  write_atom(functor_of(cell));
  write_text("(");
  CellRef link = first_link_of(cell);
  for (std::int32_t i = 0; i < arity_of(cell); ++i) {
    if (i > 0) write_text(", ");
    write_within(argument_of(query_cell(link)), depth);
    link = next_link_of(query_cell(link));
  }
  write_text(")");
}

void write_within(CellRef t, std::int32_t depth) {
  if (cut_here(depth)) {
    write_text(CYCLE_MARKER);
    return;
  }
  t = deref(t);
  const Cell& cell = query_cell(t);
  switch (cell.tag) {
    case TAG_VAR:
      write_text("_");
      break;
    case TAG_ATOM:
      write_atom(atom_of(cell));
      break;
    case TAG_STR:
      write_text("\"");
      write_atom(atom_of(cell));
      write_text("\"");
      break;
    case TAG_INT:
      write_int(int_of(cell));
      break;
    case TAG_NIL:
      write_text("[]");
      break;
    case TAG_CONS:
      write_list(t, depth);
      break;
    case TAG_STRUCT:
      write_compound(cell, depth);
      break;
    default:
      break;
  }
}

}  // namespace

// An id without a name (never handed out by the reader) writes nothing.
void write_atom(AtomId id) {
  const char* name = atom_name(id);
  if (name) write_text(name);
}

void write_int(std::int32_t value) {
  os::format_int(number_text, value);
  write_text(number_text);
}

void write_term(CellRef t) {
  runtime.query.writer_cut_made = false;
  runtime.query.writer_nodes_left = runtime.query.heap_top + 1;
  write_within(t, runtime.query.heap_top + 1);
}

void print_answer() {
  if (runtime.query.var_count == 0) {
    write_text("true.\r\n");
  } else {
    for (std::int32_t k = 0; k < runtime.query.var_count; ++k) {
      if (k > 0) write_text(", ");
      write_text(query_var_name(k));
      write_text(" = ");
      write_term(runtime.arena.query_var_cells[k]);
    }
    write_text(".\r\n");
  }
  ++runtime.query.solution_count;
}

}  // namespace prolog
