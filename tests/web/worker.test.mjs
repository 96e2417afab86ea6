// The page's worker (web/worker.js) under node, in a worker thread of its
// own: what it sends as a query runs, and what happens when the engine's
// stack, which the browser fixes, runs out under a query.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Worker } from 'node:worker_threads';

import { DEEPEST_GOALS } from './deepest.mjs';
import { moduleDir } from './module.mjs';

const TIMEOUT_MS = 60000;
const here = path.dirname(new URL(import.meta.url).pathname);

let compiled;
before(async () => {
  compiled = await WebAssembly.compile(readFileSync(path.join(moduleDir, 'prolog.wasm')));
});

// A worker thread running worker.js with `stackSizeMb` of stack, fed the
// module as the page feeds it. ask() hands a message over and resolves
// with everything the worker sent until it answered.
function pageWorker(stackSizeMb = 4) {
  const worker = new Worker(path.join(here, 'worker_thread.cjs'),
    { workerData: { moduleDir }, resourceLimits: { stackSizeMb } });
  let sent = [];
  let answered = null;
  worker.on('message', (message) => {
    sent.push(message);
    if (message.done || message.failed) answered?.(sent);
  });
  worker.on('error', (error) => answered?.([{ failed: String(error) }]));
  worker.postMessage({ module: compiled });
  let waiting = null;
  worker.on('message', (message) => {
    if (!waiting?.seen(message)) return;
    const { resolve, timer } = waiting;
    waiting = null;
    clearTimeout(timer);
    resolve(sent);
  });
  return {
    // Resolves with everything sent once a message `seen` holds arrives.
    until(seen) {
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no such message')), TIMEOUT_MS);
        waiting = { seen, resolve, timer };
      });
    },
    post: (message) => worker.postMessage(message),
    ask(message) {
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no answer to ${JSON.stringify(message).slice(0, 80)}`)), TIMEOUT_MS);
        answered = (messages) => {
          clearTimeout(timer);
          answered = null;
          sent = [];
          resolve(messages);
        };
        worker.postMessage(message);
      });
    },
    stop: () => worker.terminate(),
  };
}

const outputOf = (messages) => messages.map((m) => Buffer.from(m.output ?? []).toString('latin1')).join('');
// How a call ended, without the output, changes and notes that came in its
// message.
const answerOf = (messages) => {
  const ending = messages.find((m) => m.done || m.failed);
  if (!ending) return ending;
  const { output, lasting, notes, ...answer } = ending;
  return answer;
};

// The page's copy of the lasting image, patched from the worker's messages.
function keepImage(messages, image) {
  for (const message of messages) {
    if (message.layout) image = new Uint8Array(message.layout.imageBytes);
    for (const [at, bytes] of message.lasting ?? []) image.set(bytes, at);
  }
  return image;
}

describe('the page worker', { timeout: 4 * TIMEOUT_MS }, () => {
  const workers = [];
  after(() => Promise.all(workers.map((w) => w.stop())));
  const started = (stackSizeMb) => {
    const worker = pageWorker(stackSizeMb);
    workers.push(worker);
    return worker;
  };

  test('a query that runs on sends what it wrote and changed as it goes, in order', async () => {
    const worker = started();
    await worker.ask({ start: true });
    // 3^30 tries: the query is still running whatever the machine.
    const long = Array.from({ length: 30 }, (_, i) => `parent(A${i}, B${i})`).join(', ');
    const firstChange = worker.until((message) => message.lasting);
    worker.post({ line: `write(before), assert(x(1)), ${long}, fail.` });
    // The names (before, x) as the line is read, then x(1), the moment
    // the query goes on computing without writing or changing anything.
    const messages = await firstChange;
    assert.equal(outputOf(messages), 'before');
    assert.equal(messages.some((m) => m.done), false);
  });

  test('what a query writes goes out within moments, though nothing else has changed', async () => {
    const worker = started();
    await worker.ask({ start: true });
    // Each parent's name, then 3^14 tries: "mary" is written long after the
    // line's names were read, with nothing to send along with it; after it
    // the query runs on (3^16 more tries, within the 64 variable names), so
    // it does not end in the same moment on any machine.
    const inner = Array.from({ length: 14 }, (_, i) => `parent(C${i}, D${i})`).join(', ');
    const endless = Array.from({ length: 16 }, (_, i) => `parent(A${i}, B${i})`).join(', ');
    let written = '';
    const second = worker.until((message) => (written += outputOf([message])).includes('mary\r\n'));
    worker.post({ line: `parent(X, Y), writeln(X), ${inner}, X = mary, ${endless}, fail.` });
    const messages = await second;
    assert.equal(outputOf(messages), 'john\r\nmary\r\n');
    assert.equal(messages.some((m) => m.done), false);
  });

  test("a query deeper than the worker's stack ends with stackRanOut, and a fresh worker takes the session up", async () => {
    const small = started(0.4);
    let image = null;
    for (const message of [{ start: true }, { line: 'assert(kept(1)).' }]) {
      image = keepImage(await small.ask(message), image);
    }
    const deep = DEEPEST_GOALS.find((goals) => goals.name === 'two thousand goals');
    const stopped = await small.ask({ line: `write(before), assert(kept(2)), ${deep.lines[0]}` });
    image = keepImage(stopped, image);
    assert.deepEqual(answerOf(stopped), { done: true, stackRanOut: true });
    assert.equal(outputOf(stopped), 'before', 'what it wrote before its stack ran out');

    const fresh = started();
    const resumed = await fresh.ask({ resume: { image, how: 'prompted', midLine: false } });
    assert.deepEqual(answerOf(resumed), { done: true, ended: false, exitCode: null, adopted: true });
    assert.equal(outputOf(resumed), '?- ');
    assert.equal(outputOf(await fresh.ask({ line: 'kept(X).' })), 'X = 1.\r\nX = 2.\r\n?- ');
  });

  // A standby worker rehearses a take-up from an older image, then is
  // handed the newest: only the second is seen, and only its facts stay.
  test('a rehearsal sends nothing, and the take-up after it is as in a fresh worker', async () => {
    const running = started();
    let older = null;
    for (const message of [{ start: true }, { line: 'assert(kept(1)).' }]) {
      older = keepImage(await running.ask(message), older);
    }
    const newest = keepImage(await running.ask({ line: 'retract(kept(1)), assert(kept(2)).' }), older.slice());
    const standby = started();
    standby.post({ rehearse: older });
    const resumed = await standby.ask({ resume: { image: newest, how: 'interrupted', midLine: true } });
    assert.deepEqual(answerOf(resumed), { done: true, ended: false, exitCode: null, adopted: true });
    assert.equal(outputOf(resumed), '\r\ninterrupted.\r\n?- ');
    assert.deepEqual(resumed.filter((m) => !m.layout && !m.output && !m.done), [], 'nothing else');
    assert.equal(outputOf(await standby.ask({ line: 'kept(X).' })), 'X = 2.\r\n?- ');
  });
});
