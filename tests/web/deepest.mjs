// The deepest queries known, each a session of typed lines and how its
// output ends. Terms nest deeper than one line can spell by being built
// over several queries through stored facts, as deep as the 16384-cell
// heaps allow: lists nested 6000 deep, f/1 nested 5200 deep. The solver,
// the writer and unification recurse on them in the engine's own stack and
// the module's; the native program gives them 256 MiB.
const nestF = (n, inner) => 'f('.repeat(n) + inner + ')'.repeat(n);
const nestList = (n, inner) => '['.repeat(n) + inner + ']'.repeat(n);

export const DEEPEST = [
  {
    name: 'lists nested 6000 deep',
    lines: [
      `X = ${nestList(2000, 'a')}, assert(d1(X)).`,
      `d1(X), assert(d2(${nestList(2000, 'X')})).`,
      `d2(X), Y = ${nestList(2000, 'X')}, Z = Y, Y == Z, write(Y), nl, fail.`,
    ],
    ends: `${nestList(6000, 'a')}\r\nfalse.\r\n?- `,
    exitCode: 0,
  },
  {
    name: 'f/1 nested 5200 deep',
    lines: [
      `X = ${nestF(1300, 'a')}, assert(d1(X)).`,
      `d1(X), assert(d2(${nestF(1300, 'X')})).`,
      `d2(X), assert(d3(${nestF(1300, 'X')})).`,
      `d3(X), Y = ${nestF(1300, 'X')}, Y == Y, write(Y), nl, fail.`,
    ],
    ends: `${nestF(5200, 'a')}\r\nfalse.\r\n?- `,
    exitCode: 0,
  },
  {
    name: 'two thousand goals',
    lines: ['!,'.repeat(1999) + 'X=1.'],
    ends: '?- X = 1.\r\n?- ',
    exitCode: 0,
  },
  {
    name: 'a cycle among the parents recurses until the QueryHeap is full',
    lines: ['assert(parent(anna, john)).', 'ancestor(john, X), fail.'],
    ends: '?- true.\r\n?- ',
    exitCode: 2,
  },
];
