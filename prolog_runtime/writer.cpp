#include "writer.h"

#include "atoms.h"
#include "bindings.h"
#include "console.h"
#include "platform.h"
#include "query_vars.h"
#include "walk_stack.h"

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

// What is still to write around the node being written: the rest of a
// compound's arguments, the rest of a list, or only a list's "]" after a
// tail that is no list. One frame per compound or list on the path from
// the term to the node, a path the depth bound keeps to at most the cells
// in use and one more (walk_stack.h).
enum class Around : std::int32_t { ARGUMENTS, LIST, LIST_END };

struct Pending {
  Around what;
  CellRef next;         // the next argument link, or the rest of the list
  std::int32_t depth;   // the path's depth left at this compound or list
};

// Writes the node t with `depth` levels left, as a node of its own on the
// path: a constant whole, and NO_CELL is returned; a compound or a list up
// to its first child, which is returned with its frame pushed and `depth`
// the child's.
CellRef write_node(TermWriter& writer, WalkStack<Pending>& around, CellRef t,
                   std::int32_t& depth) {
  switch (enter(writer, depth)) {
    case Node::STOP:
      return NO_CELL;
    case Node::CUT:
      write_text(CYCLE_MARKER);
      return NO_CELL;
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
    // list -> "[" element {", " element} [" | " tail] "]"
    case TAG_CONS:
      write_text("[");
      around.push({Around::LIST, tail_of(cell), depth});
      return head_of(cell);
    // compound -> name "(" argument {", " argument} ")"
    case TAG_STRUCT: {
      write_atom(functor_of(cell));
      write_text("(");
      if (arity_of(cell) == 0) {
        write_text(")");
        break;
      }
      const Cell& first = query_cell(first_link_of(cell));
      around.push({Around::ARGUMENTS, next_link_of(first), depth});
      return argument_of(first);
    }
    default:
      break;
  }
  return NO_CELL;
}

// Goes on with the frame on top once the node below it is written: writes
// what comes between its children or after the last, and returns its
// next child (and the depth to write it at), or NO_CELL when it is done
// and popped. The first list cell was entered as the term itself; every
// further one is a node of its own on the path.
CellRef resume(TermWriter& writer, WalkStack<Pending>& around, std::int32_t& depth) {
  Pending& frame = around.top();
  depth = frame.depth;
  if (frame.what == Around::ARGUMENTS) {
    if (frame.next == NO_CELL) {
      write_text(")");
      around.pop();
      return NO_CELL;
    }
    write_text(", ");
    const Cell& link = query_cell(frame.next);
    frame.next = next_link_of(link);
    return argument_of(link);
  }
  if (frame.what == Around::LIST_END) {
    write_text("]");
    around.pop();
    return NO_CELL;
  }
  const CellRef rest = deref(frame.next);
  const Cell& cell = query_cell(rest);
  if (cell.tag == TAG_NIL) {
    write_text("]");
    around.pop();
    return NO_CELL;
  }
  if (cell.tag != TAG_CONS) {
    write_text(" | ");
    frame.what = Around::LIST_END;
    return rest;
  }
  switch (enter(writer, frame.depth)) {
    case Node::STOP:
      return NO_CELL;
    case Node::CUT:
      write_text(", ...");
      write_text("]");
      around.pop();
      return NO_CELL;
    case Node::WRITE:
      break;
  }
  write_text(", ");
  depth = frame.depth;
  frame.next = tail_of(cell);
  return head_of(cell);
}

// A Ctrl-C leaves every bracket open: the writing stops where it stands.
void write_within(TermWriter& writer, CellRef t, std::int32_t depth) {
  WalkStack<Pending> around;
  for (CellRef node = t;;) {
    node = node != NO_CELL ? write_node(writer, around, node, depth)
                           : resume(writer, around, depth);
    if (writer.stopped || (node == NO_CELL && around.empty())) return;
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
