// The page's module under node: every transcript case and the limit
// sessions of tests/transcripts, answered byte for byte as the native
// program answers them, and what only a session has: starting again after
// an exit, and the module's own stack at the deepest queries.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { describe, test, before } from 'node:test';

import { BEYOND_BROWSER_STACK, DEEPEST } from './deepest.mjs';
import { bytesOf, gatheringSession, loadModule, runTranscript } from './module.mjs';
import { expectedOutput, parseTranscript } from './transcript.mjs';

const casesDir = path.resolve(path.dirname(new URL(import.meta.url).pathname),
  '../transcripts/cases');
const BANNER = 'Interactive PROLOG runtime\r\n';

// Bytes made readable in a failure message, one output line a line.
const shown = (text) => JSON.stringify(text).replaceAll('\\n', '\\n\n');
const repeat = (piece, times) => piece.repeat(times);

let module;
before(async () => {
  module = await loadModule();
});

// Runs typed lines, each with its line feed, then ends the input.
function typed(lines) {
  return runTranscript(module, {
    steps: lines.map((line) => ({ input: bytesOf(line + '\n') })),
  });
}

describe('transcripts', () => {
  for (const file of readdirSync(casesDir).filter((f) => f.endsWith('.txt')).sort()) {
    test(file.replace(/\.txt$/, ''), () => {
      const script = parseTranscript(readFileSync(path.join(casesDir, file), 'utf8'));
      const run = runTranscript(module, script);
      assert.equal(shown(run.output), shown(expectedOutput(script)));
      assert.equal(run.exitCode, script.exitCode);
    });
  }
});

// The sessions of runtime_limits_test.cpp that run in-process.
describe('limits', () => {
  test('endless recursion fills the QueryHeap: exit code 2', () => {
    const run = typed(['assert(parent(anna, john)).', 'ancestor(john, X).']);
    assert.equal(run.exitCode, 2);
    const start = BANNER + '?- true.\r\n?- X = mary.\r\nX = susan.\r\n' +
      'X = anna.\r\nX = john.\r\nX = mary.\r\n';
    assert.ok(run.output.startsWith(start), shown(run.output.slice(0, 200)));
    assert.ok(run.output.endsWith('.\r\n'));
    assert.ok(run.output.length > 100 * 'X = mary.\r\n'.length);
  });

  test('asserts fill the StoreHeap: exit code 2', () => {
    const big = 'assert(p([' + repeat('a, ', 999) + 'a])).';
    const run = typed(Array(9).fill(big));
    assert.equal(run.exitCode, 2);
    assert.equal(run.output, BANNER + repeat('?- true.\r\n', 8) + '?- ');
  });

  test('terms nested 500 deep unify and print', () => {
    const nested = repeat('f(', 500) + 'a' + repeat(')', 500);
    const run = typed([`X = ${nested}, X = ${nested}.`]);
    assert.equal(run.exitCode, 0);
    assert.equal(run.output, BANNER + `?- X = ${nested}.\r\n?- `);
  });

  test('a line longer than one read is answered as two reads', () => {
    const first = "X = '" + 'x'.repeat(4095 - 7) + "'.";
    assert.equal(first.length, 4095);
    const run = typed([first + 'true.']);
    assert.equal(run.output, BANNER + `?- X = ${'x'.repeat(4088)}.\r\n?- true.\r\n?- `);
  });

  test('input ending in the middle of a query is answered, then ends', () => {
    const session = gatheringSession(module);
    session.start();
    const answered = session.answer(bytesOf('parent(X, mary)'));
    assert.equal(answered.output, 'X = john.\r\n?- ');
    assert.deepEqual(session.answer(new Uint8Array()), { ended: true, exitCode: 0, output: '' });
  });

  test('a text larger than the input buffer goes over in whole reads', () => {
    const size = module._prolog_input_size();
    const reads = Math.ceil((size + 1) / 4095);
    const run = typed([repeat(' ', reads * 4095 - 3) + 'a.']);
    assert.equal(run.output, BANNER + repeat('?- syntax_error.\r\n', reads - 1) + '?- false.\r\n?- ');
  });
});

describe('deepest queries', () => {
  for (const deep of [...DEEPEST, ...BEYOND_BROWSER_STACK]) {
    test(deep.name, () => {
      const run = typed(deep.lines);
      assert.ok(run.output.endsWith(deep.ends), shown(run.output.slice(-200)));
      assert.equal(run.exitCode, deep.exitCode);
    });
  }

  // The compiled code keeps most of its frames in the engine's own stack;
  // the module's stack (web/CMakeLists.txt) must hold the rest of the
  // deepest queries with room to spare. Its unused part is filled with a
  // mark, and the lowest byte no longer marked is the deepest use.
  test('the deepest queries use under half of the module stack', () => {
    const base = module._emscripten_stack_get_base();
    const end = module._emscripten_stack_get_end();
    const MARK = 0xa5;
    module.HEAPU8.fill(MARK, end, base - 256);
    for (const { lines } of [...DEEPEST, ...BEYOND_BROWSER_STACK]) typed(lines);
    let lowest = end;
    while (lowest < base && module.HEAPU8[lowest] === MARK) ++lowest;
    const used = base - lowest;
    console.log(`module stack: ${used} of ${base - end} bytes used at the deepest`);
    assert.ok(used > 50000, `${used} bytes: the sessions no longer reach deep`);
    assert.ok(used < (base - end) / 2, `${used} bytes of ${base - end}`);
  });
});

describe('sessions', () => {
  test('a session started after exit code 2 is fresh', () => {
    const session = gatheringSession(module);
    session.start();
    session.type('assert(kept).');
    const big = 'assert(p([' + repeat('a, ', 999) + 'a])).';
    let result;
    do result = session.type(big); while (!result.ended);
    assert.equal(result.exitCode, 2);
    assert.deepEqual(session.start(), { ended: false, exitCode: null, output: BANNER + '?- ' });
    assert.equal(session.type('kept.').output, 'false.\r\n?- ');
    for (let n = 0; n < 8; ++n) assert.equal(session.type(big).output, 'true.\r\n?- ');
  });

  test('halt and quit end a session with 0, and a new one starts', () => {
    const session = gatheringSession(module);
    for (const end of ['halt.', 'quit.', 'write(bye), halt.']) {
      assert.equal(session.start().output, BANNER + '?- ');
      session.type('assert(seen).');
      const ended = session.type(end);
      assert.equal(ended.ended, true);
      assert.equal(ended.exitCode, 0);
      assert.equal(ended.output, end.startsWith('write') ? 'bye' : '');
    }
  });

  test('a start while a session waits drops it', () => {
    const session = gatheringSession(module);
    session.start();
    session.type('assert(left_behind).');
    session.start();
    assert.equal(session.type('left_behind.').output, 'false.\r\n?- ');
  });
});
