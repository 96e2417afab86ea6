// The page's worker: runs the runtime's module, so that a long query never
// holds up the page (page.js may end the worker to stop one).
// From the page: { start: true, wasm } starts a fresh session (`wasm`, the
// module's bytes, only where the page carries them itself); { line } hands
// over a typed line. To the page: { output } with the bytes written, sent
// as they come (gathered for at most OUTPUT_DELAY_MS), then { done: true,
// ended, exitCode } when the line or start is answered; { done: true,
// ended: true, stackRanOut: true } instead when the query went deeper than
// the engine's stack, which the browser fixes, allows; { failed } for any
// other error.
if (typeof createPrologModule === 'undefined') {
  importScripts('prolog.js', 'prolog_session.js');
}

const OUTPUT_DELAY_MS = 50;
const encoder = new TextEncoder();
// The bytes written since they were last sent, copied out of the module's
// memory into one buffer that grows as needed.
let written = new Uint8Array(65536);
let used = 0;
let sentAt = 0;

function sendOutput() {
  if (used > 0) {
    const output = written.slice(0, used);
    used = 0;
    postMessage({ output }, [output.buffer]);
  }
  sentAt = performance.now();
}

function write(bytes) {
  if (used + bytes.length > written.length) {
    const larger = new Uint8Array(2 * (used + bytes.length));
    larger.set(written.subarray(0, used));
    written = larger;
  }
  written.set(bytes, used);
  used += bytes.length;
  if (performance.now() - sentAt >= OUTPUT_DELAY_MS) sendOutput();
}

let session = null;

function answer(opened, data) {
  sentAt = performance.now();
  const result = 'line' in data
    ? opened.answer(encoder.encode(data.line + '\n'))
    : opened.start();
  sendOutput();
  postMessage({ done: true, ...result });
}

// The session cannot go on from where the engine's stack ran out: the
// query stopped half done, and the module's stack pointer was left where
// it stood. The page ends the session, as an exhausted capacity does.
function failed(error) {
  sendOutput();
  if (error instanceof RangeError) {
    postMessage({ done: true, ended: true, exitCode: null, stackRanOut: true });
  } else {
    postMessage({ failed: String(error?.stack ?? error) });
  }
}

onmessage = ({ data }) => {
  session ??= createPrologModule(data.wasm ? { wasmBinary: data.wasm } : {})
    .then((module) => openPrologSession(module, write));
  session.then((opened) => answer(opened, data)).catch(failed);
};
