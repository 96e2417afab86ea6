// The page's module loaded under node, and sessions of it whose output is
// gathered as a latin1 string (one char per byte), as the tests compare it.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// The folder with prolog.js and prolog.wasm: PROLOG_WEB_MODULE, or the
// plain build that scripts/web.sh makes.
export const moduleDir = process.env.PROLOG_WEB_MODULE ?? path.join(source, 'build-web/site');

const { openPrologSession } = require(path.join(moduleDir, 'prolog_session.js'));

// emscripten 3.1.6's glue loads its .wasm with fetch() wherever fetch
// exists, and node 18 and later have one that cannot read a file path: the
// bytes are handed over instead.
export async function loadModule() {
  const create = require(path.join(moduleDir, 'prolog.js'));
  return create({ wasmBinary: readFileSync(path.join(moduleDir, 'prolog.wasm')) });
}

export function bytesOf(text) {
  return Buffer.from(text, 'latin1');
}

// A session whose written bytes gather in `output`, taken by take(), and
// whose lasting image (prolog_runtime/lasting_state.h) is kept as the
// page keeps it: image() is a copy of it as it now stands.
export function gatheringSession(module) {
  let chunks = [];
  let image = null;
  const session = openPrologSession(module, (bytes) => chunks.push(Buffer.from(bytes)),
    (patches) => {
      for (const [at, bytes] of patches) image.set(bytes, at);
    });
  const take = () => {
    const text = Buffer.concat(chunks).toString('latin1');
    chunks = [];
    return text;
  };
  const fresh = () => {
    image = new Uint8Array(session.imageBytes);
  };
  return {
    signature: session.signature,
    image: () => image.slice(),
    start: () => {
      fresh();
      return { ...session.start(), output: take() };
    },
    // Takes the session up from `from`, as the page does after Stop.
    resume: (from, how, midLine = false) => {
      image = from.slice();
      const result = session.resume(from, how, midLine);
      if (!result.adopted) fresh();
      return { ...result, output: take() };
    },
    answer: (bytes) => ({ ...session.answer(bytes), output: take() }),
    // One typed line and its line feed.
    type: (line) => ({ ...session.answer(bytesOf(line + '\n')), output: take() }),
  };
}

// Runs a transcript (transcript.mjs) to its end: each step's read is handed
// over while the session goes on, then the input ends if it has not.
// Returns everything written and the exit code.
export function runTranscript(module, script) {
  const session = gatheringSession(module);
  let result = session.start();
  let output = result.output;
  for (const step of script.steps) {
    if (result.ended) break;
    result = session.answer(step.input ?? new Uint8Array());
    output += result.output;
  }
  if (!result.ended) {
    result = session.answer(new Uint8Array());
    output += result.output;
  }
  return { output, exitCode: result.exitCode };
}
