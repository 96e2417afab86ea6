// What one walk over terms has already done with their compound cells, so
// that a subterm reached along many paths is handled once per distinct cell
// (or pair of cells) instead of once per path. A term such as
// A0 = f(A1, A1), A1 = f(A2, A2), ... has few cells but 2^n paths.
//
// Invariants:
//  1. Each table serves one walk at a time: *_begin starts a new walk and
//     voids every earlier entry without touching the table. The current
//     walks are part of the run (RunState); a fresh run starts from empty
//     tables, so no entry of an earlier run can match.
//  2. A pair of compounds counts as proved only once the whole walk below
//     it has succeeded; a pair still being walked is open and never
//     matches, so a walk round a cycle goes on as it would without a memo.
//  3. A key that finds no free entry near its place is not remembered; the
//     walk then does that part again, as it would without a memo.
#pragma once

#include "arena.h"

namespace prolog {

// Voids every entry of both tables, for a run that starts afresh.
void empty_memo_tables();

// An empty list of open pairs.
constexpr std::int32_t NO_OPEN_PAIRS = -1;

void pair_memo_begin();

// True when (a, b) was proved in this walk with at most `levels` levels of
// nesting to spare. Otherwise opens the pair for `levels` at the head of the
// list *open, unless it is open already or finds no room.
bool pair_memo_enter(CellRef a, CellRef b, std::int32_t levels,
                     std::int32_t* open);

// Proves every pair of the list `open`: their walks have all succeeded.
void pair_memo_prove(std::int32_t open);

// The copy of a compound whose copying has begun but not ended.
constexpr CellRef COPY_UNDER_WAY = -2;

void cell_memo_begin();

// The copy this walk made of `original`, COPY_UNDER_WAY while it is being
// made, or NO_CELL when the walk meets it first: then it is entered as
// under way, to be given its copy by cell_memo_finish.
CellRef cell_memo_enter(CellRef original);
void cell_memo_finish(CellRef original, CellRef copy);

}  // namespace prolog
