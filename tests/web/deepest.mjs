// The deepest queries known, each a session of typed lines and how the
// answer to its last line ends. Terms nest deeper than one line can spell by being built
// over several queries through stored facts. The solver, the writer and
// unification recurse on them, in the module's stack and in the engine's
// own, whose size the browser fixes (the native program gives them
// 256 MiB).
const nestF = (n, inner) => 'f('.repeat(n) + inner + ')'.repeat(n);
const nestList = (n, inner) => '['.repeat(n) + inner + ']'.repeat(n);

// A term nested `depth` deep, built `step` levels a query through facts
// d1, d2, ..., then compared with itself and written.
function nestedSession(name, nest, depth, step) {
  const lines = [];
  let built = 0;
  for (let k = 1; depth - built > step; ++k, built += step) {
    lines.push(k === 1 ? `X = ${nest(step, 'a')}, assert(d1(X)).`
      : `d${k - 1}(X), assert(d${k}(${nest(step, 'X')})).`);
  }
  const fact = lines.length > 0 ? `d${lines.length}(X), ` : '';
  lines.push(`${fact}Y = ${nest(depth - built, fact ? 'X' : 'a')}, Y == Y, write(Y), nl, fail.`);
  return { name, lines, ends: `${nest(depth, 'a')}\r\nfalse.\r\n?- `, exitCode: 0 };
}

// Answered in every build, Chromium's worker included.
export const DEEPEST = [
  nestedSession('f/1 nested 3000 deep', nestF, 3000, 1300),
  nestedSession('lists nested 4000 deep', nestList, 4000, 2000),
  {
    name: 'two thousand goals',
    lines: ['!,'.repeat(1999) + 'X=1.'],
    ends: 'X = 1.\r\n?- ',
    exitCode: 0,
  },
  {
    name: 'a cycle among the parents recurses until the QueryHeap is full',
    lines: ['assert(parent(anna, john)).', 'ancestor(john, X).'],
    ends: '.\r\n',
    exitCode: 2,
  },
];

// As deep as the heaps allow: the module answers these under node, while
// Chromium's worker runs out of its engine's stack near 4000 levels of f/1
// and 6000 of lists (docs/web.md).
export const BEYOND_BROWSER_STACK = [
  nestedSession('f/1 nested 5200 deep', nestF, 5200, 1300),
  nestedSession('lists nested 6000 deep', nestList, 6000, 2000),
];
