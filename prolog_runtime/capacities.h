// Every capacity of the runtime. All of its working data lives in one
// 1 MiB block obtained at start, each region at a fixed offset with a fixed
// size (arena_layout.h), so every limit below is an exact number and
// nothing grows. Beside that block, fixed as well: the walk stack's static
// 512 KiB (a 32-byte frame for each cell of a heap, walk_stack.h) in the
// runtime's record, and the solver's native stack (SOLVER_STACK_BYTES).
#pragma once

#include <cstddef>
#include <cstdint>

namespace prolog {

// The one block of working memory.
constexpr std::uint32_t ARENA_SIZE = 0x100000;

// Term cells of the current query; emptied before each query.
constexpr std::int32_t QUERY_HEAP_CELLS = 16384;
// Term cells of asserted facts; never given back.
constexpr std::int32_t STORE_HEAP_CELLS = 16384;
// Bindings that can be undone; one per variable bound.
constexpr std::int32_t TRAIL_ENTRIES = 16384;
// Open alternatives of the search; one per clause or fact being tried.
constexpr std::int32_t CHOICE_FRAMES = 4096;
// Names met in queries: 512 ids after the built-in ones (atoms.h), their
// bytes in a 64 KiB pool of which at most 65535 are ever used.
constexpr std::int32_t USER_ATOMS = 512;
constexpr std::uint32_t ATOM_POOL_BYTES = 65536;
// One read of input: 4095 bytes and a NUL.
constexpr std::uint32_t INPUT_LINE_BYTES = 4096;
constexpr std::uint32_t MAX_LINE_LENGTH = INPUT_LINE_BYTES - 1;
constexpr std::uint32_t TOKEN_BUFFER_BYTES = 4096;
// Named variables of one query; their names come from one input line, so
// 4095 bytes of names and 64 NULs always fit the pool.
constexpr std::int32_t QUERY_VARS = 64;
constexpr std::uint32_t QUERY_VAR_POOL_BYTES = 8192;
// Variables of one compiled clause being built (the program uses 3).
constexpr std::int32_t CLAUSE_VARS = 256;
// Asserted facts, counted over the whole run, retracted ones included.
constexpr std::int32_t CLAUSE_SLOTS = 512;
// Distinct variables of one stored fact.
constexpr std::int32_t STORE_VARS = 256;
// Tables beside the heaps with one entry per cell (cell_tables.h), so that
// the walks over terms that share subterms or hold cycles meet each cell
// once: two for the QueryHeap (unification's classes of cells entered
// together and of cells shown equal; the copy into the store takes the
// first for what it measured and copied), one for the StoreHeap (what a
// renaming made of each cell). Both heaps have as many cells, so every
// table has as many entries.
enum class CellTable : std::uint8_t { QUERY_JOINED, QUERY_PROVED, STORE_RENAMED };
constexpr int CELL_TABLE_COUNT = 3;
constexpr std::int32_t CELL_TABLE_ENTRIES = QUERY_HEAP_CELLS;
static_assert(STORE_HEAP_CELLS == CELL_TABLE_ENTRIES);

// Frames of the walk stack (walk_stack.h): a cell of either heap each, and
// one more for the writer's path, which may run one level past the cells in
// use before it is cut.
constexpr std::int32_t WALK_FRAMES = QUERY_HEAP_CELLS + 1;
static_assert(STORE_HEAP_CELLS <= QUERY_HEAP_CELLS);
// The largest frame: unification's, seven words.
constexpr std::size_t WALK_FRAME_BYTES = 32;

// The solver recurses natively, a few frames per goal on the branch; its
// depth is bounded by the 4096 choice frames and the 16384-cell QueryHeap.
// (The walks over terms keep their work on the walk stack instead,
// walk_stack.h, so a term's nesting costs no native stack.) 256 MiB of
// stack holds that bound with a wide margin, also in sanitizer builds;
// only the pages touched are used.
constexpr std::size_t SOLVER_STACK_BYTES = std::size_t{256} << 20;

constexpr std::int32_t FATAL_EXIT_CODE = 2;

}  // namespace prolog
