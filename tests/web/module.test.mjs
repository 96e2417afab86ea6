// The page's module under node: every transcript case and the limit
// sessions of tests/transcripts, answered byte for byte as the native
// program answers them, and what only a session has: starting again after
// an exit, taking a session up from its lasting image, and the module's
// own stack at the deepest queries.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, test, before } from 'node:test';
import { deflateRawSync } from 'node:zlib';

import { DEEPEST_GOALS, DEEP_TRANSCRIPTS } from './deepest.mjs';
import { bytesOf, gatheringSession, loadModule, moduleDir, runTranscript } from './module.mjs';
import { NOTE_PREFIX, mistakes } from './mistakes.mjs';
import { expectedOutput, transcripts } from './transcript.mjs';

const require = createRequire(import.meta.url);
const BANNER = 'Interactive PROLOG runtime\r\n';
// Each group's time limit. A query that hangs inside the module holds the
// thread, which no limit of node's can break: scripts/web.sh runs the
// tests under timeout(1) for that.
const GROUP_TIMEOUT = { timeout: 300000 };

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

describe('transcripts', GROUP_TIMEOUT, () => {
  for (const [name, script] of transcripts()) {
    test(name, () => {
      const run = runTranscript(module, script);
      assert.equal(shown(run.output), shown(expectedOutput(script)));
      assert.equal(run.exitCode, script.exitCode);
    });
  }
});

// The sessions of runtime_limits_test.cpp that run in-process.
describe('limits', GROUP_TIMEOUT, () => {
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

  test("a text of exactly the input buffer's size, or a multiple of it, is answered and the session goes on", () => {
    const size = module._prolog_input_size();
    for (const buffers of [1, 2]) {
      const session = gatheringSession(module);
      session.start();
      // Blanks, then a query, then the line feed: whole reads of blanks
      // only prompt again.
      const text = repeat(' ', buffers * size - 'true.\n'.length) + 'true.\n';
      const answered = session.answer(bytesOf(text));
      assert.equal(answered.ended, false, `${buffers} buffers`);
      assert.ok(answered.output.endsWith('true.\r\n?- '), `${buffers} buffers`);
      assert.equal(session.answer(bytesOf('parent(john, X).\n')).output, 'X = mary.\r\n?- ');
    }
  });
});

describe('deepest queries', GROUP_TIMEOUT, () => {
  for (const deep of DEEPEST_GOALS) {
    test(deep.name, () => {
      const run = typed(deep.lines);
      assert.ok(run.output.endsWith(deep.ends), shown(run.output.slice(-200)));
      assert.equal(run.exitCode, deep.exitCode);
    });
  }

  // The module's stack (web/CMakeLists.txt) holds what the compiled code
  // keeps in memory rather than in the engine's frames: a few bytes for
  // each goal the solver recurses on; the walks over terms keep theirs on
  // the walk stack. Its unused part is filled with a mark, and the lowest
  // byte no longer marked is the deepest use.
  test('the deepest queries use under half of the module stack', () => {
    const base = module._emscripten_stack_get_base();
    const end = module._emscripten_stack_get_end();
    const MARK = 0xa5;
    module.HEAPU8.fill(MARK, end, base - 256);
    for (const { lines } of DEEPEST_GOALS) typed(lines);
    for (const { script } of DEEP_TRANSCRIPTS) runTranscript(module, script);
    let lowest = end;
    while (lowest < base && module.HEAPU8[lowest] === MARK) ++lowest;
    const used = base - lowest;
    console.log(`module stack: ${used} of ${base - end} bytes used at the deepest`);
    assert.ok(used > 2000, `${used} bytes: the sessions no longer reach deep`);
    assert.ok(used < (base - end) / 2, `${used} bytes of ${base - end}`);
  });
});

describe('sessions', GROUP_TIMEOUT, () => {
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

// What the page does after Stop, after a query too deep for the browser,
// and when it is opened again: a session taken up from its lasting image.
describe('sessions taken up from their lasting image', GROUP_TIMEOUT, () => {
  const FACTS = ['assert(likes(a, b)).', "assert(p(X, X, \"s\", 'q r', [1 | T])), retract(likes(A, B)).",
    'assert(likes(c, d)), newname.'];
  const CHECKS = ['likes(X, Y).', 'p(A, B, C, D, E), A == B.', 'retract(X), write(X), nl, fail.'];

  function sessionWithFacts() {
    const session = gatheringSession(module);
    session.start();
    for (const text of FACTS) session.type(text);
    return session;
  }

  test('each way of taking up writes what a terminal would, and the facts are kept', () => {
    const rows = [
      ['interrupted', true, '\r\ninterrupted.\r\n?- '],
      ['interrupted', false, '\rinterrupted.\r\n?- '],
      ['prompted', false, '?- '],
      ['opened', false, BANNER + '?- '],
    ];
    for (const [how, midLine, written] of rows) {
      const image = sessionWithFacts().image();
      const session = gatheringSession(module);
      assert.deepEqual(session.resume(image, how, midLine),
        { ended: false, exitCode: null, adopted: true, output: written }, how);
      assert.equal(session.type('likes(X, Y).').output, 'X = c, Y = d.\r\n?- ', how);
    }
  });

  test('a session taken up by another instance of the module answers as the one it came from', async () => {
    const original = sessionWithFacts();
    const other = gatheringSession(await loadModule());
    assert.equal(other.resume(original.image(), 'opened').adopted, true);
    for (const text of CHECKS) {
      assert.equal(other.type(text).output, original.type(text).output, text);
    }
    assert.deepEqual(other.image(), original.image());
  });

  test('a damaged image is refused, and a fresh session starts instead', () => {
    const image = sessionWithFacts().image();
    // The first counter is the StoreHeap's cells in use (lasting_state.h).
    new DataView(image.buffer).setUint32(0, 16385, true);
    const session = gatheringSession(module);
    assert.deepEqual(session.resume(image, 'interrupted', true),
      { ended: false, exitCode: null, adopted: false, output: BANNER + '?- ' });
    assert.deepEqual(session.image(), new Uint8Array(image.length));
    assert.equal(session.type('likes(X, Y).').output, 'false.\r\n?- ');
  });
});

// The page's copy of a session outside the runtime: packed, stored and
// carried by links (web/saved_session.js).
describe('saved sessions', GROUP_TIMEOUT, () => {
  const { SavedSession } = require(path.join(moduleDir, 'saved_session.js'));

  // An image as the page keeps one after the queries given.
  function imageAfter(lines) {
    const session = gatheringSession(module);
    session.start();
    for (const text of lines) session.type(text);
    return { image: session.image(), signature: session.signature };
  }

  test('an image packs small and unpacks whole, for this layout only', () => {
    const { image, signature } = imageAfter(['assert(p([' + repeat('a, ', 999) + 'a])).', 'assert(q).']);
    const packed = SavedSession.pack(image, signature);
    // About the 2007 stored cells of 16 bytes, of an image of 330 KiB.
    assert.ok(packed.length < 2100 * 16, `${packed.length} bytes`);
    assert.deepEqual(SavedSession.unpack(packed, image.length, signature), image);
    assert.equal(SavedSession.unpack(packed, image.length, signature ^ 1), null);
    assert.equal(SavedSession.unpack(packed, image.length + 1, signature), null);
    assert.equal(SavedSession.unpack(packed.subarray(0, packed.length - 1), image.length, signature), null);
    const empty = new Uint8Array(image.length);
    assert.deepEqual(SavedSession.unpack(SavedSession.pack(empty, signature), image.length, signature), empty);
  });

  // Images made up to the edges of what pack() does: stretches at either
  // end, and gaps of zeros a byte either side of those it keeps inside one.
  test('an image of any shape unpacks to the bytes it was packed from', () => {
    const SIZE = 64;
    const cases = [
      { name: 'all zero', set: [] },
      { name: 'the first byte', set: [0] },
      { name: 'the last byte', set: [SIZE - 1] },
      { name: 'both ends', set: [0, SIZE - 1] },
      { name: 'a gap of 7 zeros', set: [10, 18] },
      { name: 'a gap of 8 zeros', set: [10, 19] },
      { name: 'a gap of 9 zeros', set: [10, 20] },
      { name: 'no zero at all', set: Array.from({ length: SIZE }, (_, at) => at) },
    ];
    for (const { name, set } of cases) {
      const image = new Uint8Array(SIZE);
      for (const at of set) image[at] = at + 1;
      const packed = SavedSession.pack(image, 77);
      assert.deepEqual(SavedSession.unpack(packed, SIZE, 77), image, name);
    }
  });

  test("a link's text carries the packed image, and other text is no link's", async () => {
    const { image, signature } = imageAfter(['assert(likes(a, b)).']);
    const packed = SavedSession.pack(image, signature);
    const text = await SavedSession.toLinkText(packed);
    assert.match(text, /^[A-Za-z0-9_-]+$/);
    assert.equal(new URLSearchParams(`s=${text}`).get('s'), text);
    assert.deepEqual(await SavedSession.fromLinkText(text, image.length), packed);
    for (const damaged of ['', '!!!', text.slice(0, 10)]) {
      const unpacked = await SavedSession.fromLinkText(damaged, image.length);
      assert.ok(unpacked === null || SavedSession.unpack(unpacked, image.length, signature) === null, damaged);
    }
  });

  test('storage keeps the packed image and the recall list', () => {
    const items = new Map();
    const storage = {
      getItem: (key) => items.get(key) ?? null,
      setItem: (key, value) => items.set(key, value),
      removeItem: (key) => items.delete(key),
    };
    assert.equal(SavedSession.loadImage(storage), null);
    assert.deepEqual(SavedSession.loadRecall(storage), []);
    const packed = Uint8Array.from([1, 2, 3, 0, 255]);
    assert.equal(SavedSession.store(storage, packed, ['a.', 'b.']), true);
    assert.deepEqual(SavedSession.loadImage(storage), packed);
    assert.deepEqual(SavedSession.loadRecall(storage), ['a.', 'b.']);
    // An image the browser keeps already is not written again.
    const written = [];
    storage.setItem = (key, value) => written.push(key) && items.set(key, value);
    assert.equal(SavedSession.store(storage, packed, ['a.', 'b.', 'd.'], [['', '?- ']], true), true);
    assert.ok(!written.some((key) => SavedSession.isImageKey(key)), written.join());
    assert.deepEqual(SavedSession.loadImage(storage), packed);
    assert.deepEqual(SavedSession.loadRecall(storage), ['a.', 'b.', 'd.']);
    SavedSession.store(storage, null, ['c.']);
    assert.equal(SavedSession.loadImage(storage), null);
    assert.deepEqual(SavedSession.loadRecall(storage), ['c.']);
    SavedSession.forget(storage);
    assert.equal(items.size, 0);
  });

  // A browser that refuses to store: the image it kept last stays, marked
  // as behind the session, or goes when even the mark does not fit.
  test('an image the browser refuses to keep leaves the older one marked as behind, never as the newest', () => {
    const items = new Map();
    let room = Infinity;
    const storage = {
      getItem: (key) => items.get(key) ?? null,
      setItem: (key, value) => {
        if (value.length > room) throw new Error('QuotaExceededError');
        items.set(key, value);
      },
      removeItem: (key) => items.delete(key),
    };
    const older = Uint8Array.from([1, 2, 3]);
    assert.equal(SavedSession.store(storage, older, ['a.'], [['', '?- ']]), true);
    assert.equal(SavedSession.isBehind(storage), false);
    room = 1;
    assert.equal(SavedSession.store(storage, Uint8Array.from([4, 5, 6]), ['a.'], []), false);
    assert.deepEqual(SavedSession.loadImage(storage), older);
    assert.equal(SavedSession.isBehind(storage), true);
    room = 0;
    assert.equal(SavedSession.store(storage, Uint8Array.from([7, 8, 9]), ['a.'], []), false);
    assert.equal(SavedSession.loadImage(storage), null, 'nothing is kept rather than an image claimed newest');
    room = Infinity;
    assert.equal(SavedSession.store(storage, older, ['a.'], [['typed', 'a.\n']]), true);
    assert.equal(SavedSession.isBehind(storage), false);
    assert.deepEqual(SavedSession.loadConsole(storage), [['typed', 'a.\n']]);
  });

  test('a line is recalled up to 4095 bytes, and the recall list kept is bounded in characters', () => {
    const ROWS = [
      ['a.', true], ['', false], ['x'.repeat(4095), true], ['x'.repeat(4096), false],
      // Two bytes a character in UTF-8.
      ['é'.repeat(2047), true], ['é'.repeat(2048), false],
    ];
    for (const [line, recalled] of ROWS) assert.equal(SavedSession.isRecalled(line), recalled, `${line.length} characters`);
    const items = new Map();
    const storage = {
      getItem: (key) => items.get(key) ?? null,
      setItem: (key, value) => items.set(key, value),
      removeItem: (key) => items.delete(key),
    };
    const lines = Array.from({ length: 500 }, (_, k) => `${k}`.padEnd(4095, '.'));
    SavedSession.store(storage, null, lines);
    const kept = SavedSession.loadRecall(storage);
    assert.ok(kept.length > 0 && kept.length < lines.length, `${kept.length} lines kept`);
    assert.deepEqual(kept, lines.slice(-kept.length), 'the newest lines');
    assert.ok([...items.values()].join('').length <= 210000);
    items.set('prolog_runtime.session.recall', JSON.stringify(['a.', 'x'.repeat(5000), 7, 'b.']));
    assert.deepEqual(SavedSession.loadRecall(storage), ['a.', 'b.']);
  });

  // Whatever is wrong with an image, unpacking refuses it (null) and
  // throws nothing.
  test('every damaged packed image is refused without an exception', () => {
    const SIZE = 64;
    const SIGNATURE = 0x1234;
    const image = new Uint8Array(SIZE);
    image.set([1, 2, 3], 4);
    image.set([9, 9], 40);
    const packed = SavedSession.pack(image, SIGNATURE);
    assert.deepEqual(SavedSession.unpack(packed, SIZE, SIGNATURE), image);
    const words = (...values) => new Uint8Array(Uint32Array.from(values).buffer);
    const joined = (...parts) => Uint8Array.from(parts.flatMap((part) => [...part]));
    const ROWS = [
      ['empty', new Uint8Array(0)],
      ['cut inside the signature and size', packed.subarray(0, 7)],
      ['cut inside a record header', packed.subarray(0, 8 + 5)],
      ['cut inside a stretch', packed.subarray(0, packed.length - 1)],
      ['a stretch past the end of the image', joined(words(SIGNATURE, SIZE, SIZE - 2, 4), [1, 2, 3, 4])],
      ['a stretch whose end wraps past 2^32', joined(words(SIGNATURE, SIZE, 0xfffffffe, 4), [1, 2, 3, 4])],
      ['a length past the packed bytes', joined(words(SIGNATURE, SIZE, 0, 0xffffffff), [1])],
      ['a wrong version', joined(words(SIGNATURE ^ 1, SIZE), packed.subarray(8))],
      ['another size', joined(words(SIGNATURE, SIZE + 4), packed.subarray(8))],
    ];
    for (const [name, bytes] of ROWS) {
      let unpacked;
      assert.doesNotThrow(() => { unpacked = SavedSession.unpack(bytes, SIZE, SIGNATURE); }, name);
      assert.equal(unpacked, null, name);
    }
  });

  test('what storage holds that is no packed image is read as one that unpacks to nothing', () => {
    for (const text of ['', 'not base64 !', 'AAAA', '====']) {
      const storage = { getItem: () => text };
      const kept = SavedSession.loadImage(storage);
      assert.ok(kept instanceof Uint8Array, JSON.stringify(text));
      assert.equal(SavedSession.unpack(kept, 64, 1), null, JSON.stringify(text));
    }
  });

  test('a link that inflates past the largest packed image is refused, and so is one too long to be one', async () => {
    const SIZE = 4096;
    const largest = SavedSession.largestPacked(SIZE);
    const toLink = (bytes) => deflateRawSync(bytes).toString('base64url');
    const fits = new Uint8Array(largest);
    assert.deepEqual(await SavedSession.fromLinkText(toLink(fits), SIZE), fits);
    assert.equal(await SavedSession.fromLinkText(toLink(new Uint8Array(largest + 1)), SIZE), null);
    // 64 MiB of zeros deflate to some 64 KiB: the inflating stops early.
    assert.equal(await SavedSession.fromLinkText(toLink(new Uint8Array(64 << 20)), SIZE), null);
    assert.equal(await SavedSession.fromLinkText('A'.repeat(4 * largest), SIZE), null);
  });
});

// The notes a terminal shows on its standard error reach the page between
// the writes they follow and those after them; the writes stay the same.
describe('notes', GROUP_TIMEOUT, () => {
  test('each typed mistake gets its notes, in order with its answers', async () => {
    const { openPrologSession } = require(path.join(moduleDir, 'prolog_session.js'));
    const pieces = [];
    const session = openPrologSession(await loadModule(),
      (bytes) => pieces.push(Buffer.from(bytes).toString('utf8')), () => {}, () => {},
      (text) => pieces.push(`[${text}]`));
    session.start();
    for (const typed of mistakes()) {
      pieces.length = 0;
      session.answer(Buffer.from(typed.text + '\n', 'utf8'));
      const expected = typed.pieces.map((piece) =>
        (piece.note ? `[${NOTE_PREFIX}${piece.text}]` : `${piece.text}\r\n`)).join('') + '?- ';
      assert.equal(pieces.join(''), expected, typed.text);
    }
  });
});
