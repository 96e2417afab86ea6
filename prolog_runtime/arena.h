// The Arena and its term cells: the region pointers into the one block, the
// two heaps with their tops, the cell allocators and the term constructors.
//
// Invariants:
//  1. A CellRef held in a QueryHeap cell points into the QueryHeap, one held
//     in a StoreHeap cell into the StoreHeap; a term never spans both.
//  2. Cells are handed out in increasing order from 0 and given back only by
//     lowering a heap's top (the QueryHeap's on backtracking and per query).
//  3. A fresh cell reads {0, 0, -1, -1}; a constructor writes only the words
//     its kind uses.
//  4. A variable is unbound exactly when its w1 is its own CellRef.
#pragma once

#include <cstdint>

#include "capacities.h"

namespace prolog {

using CellRef = std::int32_t;
using AtomId = std::int32_t;

constexpr CellRef NO_CELL = -1;

enum Tag : std::int32_t {
  TAG_VAR = 1,
  TAG_ATOM = 2,
  TAG_INT = 3,
  TAG_STR = 4,
  TAG_NIL = 5,
  TAG_CONS = 6,
  TAG_STRUCT = 7,
  TAG_ARG = 8,
};

// w1..w3 by tag: VAR binding; ATOM/STR AtomId; INT value; CONS head, tail in
// w2, w3; STRUCT functor, arity, first ARG link; ARG argument, next link.
struct Cell {
  std::int32_t tag;
  std::int32_t w1;
  std::int32_t w2;
  std::int32_t w3;
};
static_assert(sizeof(Cell) == CELL_BYTES);

// The saved tops of one open alternative; the other half of its 16-byte
// entry is never used.
struct ChoiceFrame {
  std::int32_t query_top;
  std::int32_t trail_top;
  std::int32_t unused[2];
};
static_assert(sizeof(ChoiceFrame) == CHOICE_FRAME_BYTES);

// One asserted fact. `live` is 1 while present and 0 once retracted.
struct DynamicClause {
  std::int32_t live;
  AtomId functor;
  std::int32_t arity;
  CellRef term;
};
static_assert(sizeof(DynamicClause) == DYNAMIC_CLAUSE_BYTES);

// Typed views of the Arena's regions, set once by bind_arena.
struct Regions {
  Cell* query_heap;
  Cell* store_heap;
  CellRef* trail;
  ChoiceFrame* choice_stack;
  char* atom_pool;
  char* input_line;
  char* token_buffer;
  char* query_var_pool;
  CellRef* clause_var_map;
  CellRef* query_var_cells;
  std::uint32_t* query_var_names;  // offsets into query_var_pool
  std::uint32_t* user_atom_names;  // offsets into atom_pool
  DynamicClause* clause_table;
  CellRef* assert_keys;
  CellRef* assert_values;
  CellRef* rename_keys;
  CellRef* rename_values;
};

extern Regions arena;
extern std::int32_t query_top;
extern std::int32_t store_top;

// Points the region views at `block`, which holds ARENA_SIZE bytes.
void bind_arena(unsigned char* block);

inline Cell& query_cell(CellRef ref) { return arena.query_heap[ref]; }
inline Cell& store_cell(CellRef ref) { return arena.store_heap[ref]; }

CellRef new_query_cell();
CellRef new_store_cell();

// A cell of the given kind and words, in the QueryHeap or the StoreHeap.
CellRef make_query(std::int32_t tag, std::int32_t w1, std::int32_t w2,
                   std::int32_t w3);
CellRef make_store(std::int32_t tag, std::int32_t w1, std::int32_t w2,
                   std::int32_t w3);

CellRef make_atom(AtomId id);
CellRef make_int(std::int32_t value);
CellRef make_str(AtomId id);
CellRef make_nil();
CellRef make_cons(CellRef head, CellRef tail);
CellRef make_arg(CellRef argument, CellRef next);
CellRef make_struct(AtomId functor, std::int32_t arity, CellRef first_link);
CellRef make_var();
CellRef make_store_arg(CellRef argument, CellRef next);

}  // namespace prolog
