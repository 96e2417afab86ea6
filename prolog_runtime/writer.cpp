#include "writer.h"

#include "atoms.h"
#include "bindings.h"
#include "console.h"
#include "platform.h"
#include "query_vars.h"

namespace prolog {

namespace {

// One write_term call. A path through a term that holds no cycle meets
// each of its cells once, so a path longer than the QueryHeap has cells
// can only run round a cycle: it is cut there and written as "...". Once
// one was cut, the rest of the term writes at most as many nodes again:
// without that bound X = f(X, X) writes each of its 2^depth paths to the
// full depth. A Ctrl-C stops the writing where it stands.
struct TermWriter {
  std::int32_t nodes_left;
  bool cut_made = false;
  bool stopped = false;
};

enum class Node { WRITE, CUT, STOP };

// What becomes of the next node of a path with `depth` levels left.
Node enter(TermWriter& writer, std::int32_t& depth) {
  if (writer.stopped || interrupt_requested) {
    writer.stopped = true;
    return Node::STOP;
  }
  if (--depth >= 0 && (!writer.cut_made || --writer.nodes_left >= 0)) {
    return Node::WRITE;
  }
  writer.cut_made = true;
  return Node::CUT;
}

void write_within(TermWriter& writer, CellRef t, std::int32_t depth);

// list -> "[" element {", " element} [" | " tail] "]"
// The first list cell was entered as the term itself; every further one
// is a node of its own on the path.
void write_list(TermWriter& writer, CellRef t, std::int32_t depth) {
  write_text("[");
  for (bool first = true;; first = false) {
    CellRef c = deref(t);
    const Cell& cell = query_cell(c);
    if (cell.tag == TAG_NIL) break;
    if (cell.tag != TAG_CONS) {
      write_text(" | ");
      write_within(writer, c, depth);
      break;
    }
    if (!first) {
      Node node = enter(writer, depth);
      if (node == Node::STOP) return;
      if (node == Node::CUT) {
        write_text(", ...");
        break;
      }
      write_text(", ");
    }
    write_within(writer, head_of(cell), depth);
    t = tail_of(cell);
  }
  if (!writer.stopped) write_text("]");
}

// compound -> name "(" argument {", " argument} ")"
void write_compound(TermWriter& writer, const Cell& cell, std::int32_t depth) {
  write_atom(functor_of(cell));
  write_text("(");
  CellRef link = first_link_of(cell);
  for (std::int32_t i = 0; i < arity_of(cell) && !writer.stopped; ++i) {
    if (i > 0) write_text(", ");
    write_within(writer, argument_of(query_cell(link)), depth);
    link = next_link_of(query_cell(link));
  }
  if (!writer.stopped) write_text(")");
}

void write_within(TermWriter& writer, CellRef t, std::int32_t depth) {
  switch (enter(writer, depth)) {
    case Node::STOP:
      return;
    case Node::CUT:
      write_text(CYCLE_MARKER);
      return;
    case Node::WRITE:
      break;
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
      write_list(writer, t, depth);
      break;
    case TAG_STRUCT:
      write_compound(writer, cell, depth);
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
  char number_text[os::INT_TEXT_SIZE];
  os::format_int(number_text, value);
  write_text(number_text);
}

void write_term(CellRef t) {
  TermWriter writer{runtime.query.heap_top + 1};
  write_within(writer, t, runtime.query.heap_top + 1);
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
      if (interrupt_requested) return;
    }
    write_text(".\r\n");
  }
  ++runtime.query.solution_count;
}

}  // namespace prolog
