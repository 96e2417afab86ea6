// The deepest queries known. The walks over terms keep their work off the
// native stack, so terms nest as deep as the heaps allow on every platform:
// the transcript cases below build them (through stored facts, since a
// line spells at most about 1300 levels) and walk them every way. The
// solver still recurses once per goal of a branch; the sessions below go
// as deep as the QueryHeap and a line allow.
import { transcripts } from './transcript.mjs';

export const DEEP_TRANSCRIPTS = [
  'deep_term_through_stored_facts',
  'deep_term_from_chained_renamings',
  'deep_lists_nested_in_heads',
  'cyclic_terms_walked_as_deep_as_the_cells_in_use',
].map((name) => ({ name, script: transcripts().get(name) }));

// Typed lines, and how the answer to the last one ends.
export const DEEPEST_GOALS = [
  {
    name: 'two thousand goals',
    lines: ['!,'.repeat(2040) + 'X=1.'],
    ends: 'X = 1.\r\n?- ',
    exitCode: 0,
  },
  {
    // The reader recurses once for each level a line spells: 3000 lists
    // nested in a line of 4095 bytes with its line end, never closed.
    name: 'a line of lists nested 3000 levels deep',
    lines: ['X = ' + '['.repeat(3000) + 'a' + ']'.repeat(1089)],
    ends: 'syntax_error.\r\n?- ',
    exitCode: 0,
  },
  {
    name: 'a cycle among the parents recurses until the QueryHeap is full',
    lines: ['assert(parent(anna, john)).', 'ancestor(john, X).'],
    ends: '.\r\n',
    exitCode: 2,
  },
];
