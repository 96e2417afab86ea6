// The page's worker: runs the runtime's module, so that a long query never
// holds up the page, which ends the worker to stop one (page.js).
// From the page, first { module } (the compiled WebAssembly.Module) or
// { wasmText } (its bytes deflated, in base64: the single-file page's) or
// {} (the module fetched: the plain page's first worker, named 'first',
// fetches prolog.wasm as it starts, while its other scripts load), then:
//   { start: true }                 a fresh session
//   { resume: { image, how, midLine } }  a session taken up from a lasting
//                                   image (prolog_session.js)
//   { line }                        a typed line
//   { rehearse: image }             a standby's rehearsal: a take-up from
//                                   `image`, nothing of it sent
// To the page:
//   { compiled }          the module compiled, when it was given as bytes
//                         or fetched
//   { layout: { imageBytes, signature } }  once the module runs
//   { output, lasting, notes }  the bytes written, the changes to the
//                         lasting image (patches) and the notes ([at, text]:
//                         after the first `at` bytes of `output`) since the
//                         last message, in the order made, at most
//                         OUTPUT_DELAY_MS after them
//   { done: true, ended, exitCode, adopted }
//                         the line, start or resume answered
//   { done: true, stackRanOut: true }  the query went deeper than the
//                         engine's stack, which the browser fixes, allows
//   { failed }            any other error
const fetchedModule = typeof createPrologModule === 'undefined' && self.name === 'first'
  ? fetch('prolog.wasm') : null;
if (typeof createPrologModule === 'undefined') {
  importScripts('prolog.js', 'prolog_session.js');
}

const OUTPUT_DELAY_MS = 50;
const encoder = new TextEncoder();
// The bytes written since they were last sent, copied out of the module's
// memory into one buffer that grows as needed, and the changes made since.
let written = new Uint8Array(65536);
let used = 0;
let changes = [];
let notes = [];
let sentAt = 0;
// A rehearsal runs: what it writes and changes is dropped.
let rehearsing = false;

// What was written and changed goes out together, in one message: a page
// that ends this worker mid-query holds a state the query passed through,
// with all the output that came before it, as if Ctrl-C had come when the
// message was sent. `ending` (how a call ended) goes in the same message,
// after them: one message an answer.
function send(ending = null) {
  const message = { ...ending };
  const transfer = [];
  if (used > 0) {
    message.output = written.slice(0, used);
    transfer.push(message.output.buffer);
    used = 0;
  }
  if (changes.length > 0) {
    message.lasting = changes;
    transfer.push(...new Set(changes.map(([, bytes]) => bytes.buffer)));
    changes = [];
  }
  if (notes.length > 0) {
    message.notes = notes;
    notes = [];
  }
  if (transfer.length > 0 || message.notes || ending) postMessage(message, transfer);
  sentAt = performance.now();
}

function write(bytes) {
  if (rehearsing) return;
  if (used + bytes.length > written.length) {
    const larger = new Uint8Array(2 * (used + bytes.length));
    larger.set(written.subarray(0, used));
    written = larger;
  }
  written.set(bytes, used);
  used += bytes.length;
  poll();
}

function changed(patches) {
  if (rehearsing) return;
  changes.push(...patches);
  poll();
}

function noted(text) {
  if (rehearsing) return;
  notes.push([used, text]);
  poll();
}

// Nothing waits longer than OUTPUT_DELAY_MS while the query goes on,
// writing or not: the runtime polls every few milliseconds.
function poll() {
  const waiting = used > 0 || changes.length > 0 || notes.length > 0;
  if (waiting && performance.now() - sentAt >= OUTPUT_DELAY_MS) send();
}

// The module's bytes compiled as they come where the response says they
// are a module; whole otherwise (a server that does not say so).
function compiledFrom(response) {
  return response.headers.get('content-type') === 'application/wasm' ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
}

function inflatedModule(base64) {
  const deflated = Uint8Array.fromBase64?.(base64) ?? Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const inflated = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Response(inflated, { headers: { 'content-type': 'application/wasm' } });
}

// The module compiled once: by the page's first worker, which hands it to
// the page for every later one.
function compile(data) {
  if (data.module) return Promise.resolve(data.module);
  const module = data.wasmText ? compiledFrom(inflatedModule(data.wasmText))
    : (fetchedModule ?? fetch('prolog.wasm')).then(compiledFrom);
  return module.then((compiled) => {
    postMessage({ compiled });
    return compiled;
  });
}

function instantiate(data) {
  const module = compile(data);
  return createPrologModule({
    instantiateWasm(imports, received) {
      module.then((compiled) => WebAssembly.instantiate(compiled, imports)
        .then((instance) => received(instance, compiled)))
        .catch(failed);
      return {};
    },
  });
}

let session = null;
let current = null;  // the session once opened

function answer(opened, data) {
  sentAt = performance.now();
  let result;
  if ('line' in data) {
    result = opened.answer(encoder.encode(data.line + '\n'));
  } else if (data.resume) {
    const { image, how, midLine } = data.resume;
    result = opened.resume(image, how, midLine);
  } else {
    result = opened.start();
  }
  send({ done: true, ...result });
}

// A standby worker (session_workers.js) takes the session up once ahead,
// from the image as it stood, so that the runtime's set-up and the code
// of a take-up have run before the take-up it is kept for.
function rehearse(opened, image) {
  rehearsing = true;
  try {
    opened.resume(image, 'interrupted');
  } finally {
    rehearsing = false;
  }
}

// The query stopped half done where the engine's stack ran out, with the
// module's stack pointer left where it stood: this worker cannot go on,
// and the page takes the session up in a fresh one from its image.
function failed(error) {
  const ranOut = error instanceof RangeError;
  if (ranOut) current?.publish();
  send(ranOut ? { done: true, stackRanOut: true } : { failed: String(error?.stack ?? error) });
}

function open(module) {
  const opened = openPrologSession(module, write, changed, poll, noted);
  current = opened;
  postMessage({ layout: { imageBytes: opened.imageBytes, signature: opened.signature } });
  return opened;
}

onmessage = ({ data }) => {
  session ??= instantiate(data).then(open);
  if (data.rehearse) {
    session.then((opened) => rehearse(opened, data.rehearse)).catch(failed);
  } else if (data.start || data.resume || 'line' in data) {
    session.then((opened) => answer(opened, data)).catch(failed);
  } else {
    session.catch(failed);
  }
};
