// The page: the runtime's output as a console, a line to type queries in
// with recall of earlier ones, Stop and Restart, and the queries a link
// carries (?q=...). The runtime runs in a worker (worker.js); the page
// only shows what it writes and hands it each typed line.
'use strict';

const consoleView = document.getElementById('console');
const output = document.getElementById('output');
const line = document.getElementById('line');
const stopButton = document.getElementById('stop');
const restartButton = document.getElementById('restart');
const statusLine = document.getElementById('status');

// Older output is dropped beyond this many characters, so that a query
// writing without end cannot use up the page's memory.
const MAX_SHOWN_CHARS = 2000000;

const ENDINGS = {
  0: 'The session has ended (exit code 0). Restart starts a fresh one.',
  2: 'The session has ended with exit code 2: a capacity of the runtime ran ' +
     'out, and every fact asserted is gone. Restart starts a fresh one.',
};
const STACK_RAN_OUT = 'The query went deeper than this browser lets a ' +
  'page go (terms nested thousands of levels deep), and the session has ' +
  'ended with it. Restart starts a fresh one.';
const STOPPED = 'Stopped. Stopping a query ends its session too: a fresh ' +
  'session has started, and facts asserted before are gone.';

// The worker's source and the module's bytes, where the single-file page
// carries them inline (web/bundle.mjs); otherwise they are fetched.
function workerSource() {
  const inlined = document.getElementById('worker-source');
  if (!inlined) return { url: 'worker.js', wasm: null };
  const blob = new Blob([inlined.textContent], { type: 'text/javascript' });
  const base64 = document.getElementById('module-wasm').textContent.trim();
  const wasm = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  return { url: URL.createObjectURL(blob), wasm };
}
const source = workerSource();

// The bytes the runtime writes, shown with CR LF as line ends. A CR at the
// end of one piece waits for the next, which may bring its LF.
let decoder;
let heldCR = false;
let shownChars = 0;

function show(text, className) {
  const node = className ? document.createElement('span') : document.createTextNode(text);
  if (className) {
    node.className = className;
    node.textContent = text;
  }
  output.appendChild(node);
  shownChars += text.length;
  while (shownChars > MAX_SHOWN_CHARS && output.firstChild) {
    shownChars -= output.firstChild.textContent.length;
    output.removeChild(output.firstChild);
  }
  scrollToEnd();
}

// Once a frame at most: reading the console's height lays the page out,
// which once per text written made a session of quick queries ten times
// slower.
let scrollPending = false;
function scrollToEnd() {
  if (scrollPending) return;
  scrollPending = true;
  requestAnimationFrame(() => {
    scrollPending = false;
    consoleView.scrollTop = consoleView.scrollHeight;
  });
}

function showWritten(bytes) {
  let text = (heldCR ? '\r' : '') + decoder.decode(bytes, { stream: true });
  heldCR = text.endsWith('\r');
  if (heldCR) text = text.slice(0, -1);
  show(text.replaceAll('\r\n', '\n'));
}

// The session: one worker at a time; `busy` while a line or start is
// being answered, `ended` once the runtime has exited.
let worker = null;
let busy = false;
let ended = false;
const queued = [];  // lines from the link, typed once the session waits

// The line is made read-only rather than disabled while a query runs, so
// that it keeps the focus: focusing it again after every answer cost a
// style pass each time.
function setBusy(value) {
  busy = value;
  line.readOnly = busy || ended;
  stopButton.disabled = !busy;
  restartButton.disabled = busy;
  if (document.activeElement !== line && !line.readOnly) line.focus();
}

function send(message) {
  setBusy(true);
  worker.postMessage(message);
}

function ending(exitCode, stackRanOut) {
  if (stackRanOut) return STACK_RAN_OUT;
  return ENDINGS[exitCode] ?? `The session has ended (exit code ${exitCode}).`;
}

function answered({ ended: hasEnded, exitCode, stackRanOut }) {
  ended = hasEnded;
  performance.mark('prolog-answered');
  if (ended) {
    statusLine.textContent = ending(exitCode, stackRanOut);
    queued.length = 0;
  }
  setBusy(false);
  if (queued.length > 0 && !ended) type(queued.shift());
}

// A fault, not a way a session ends: it is reported on the console too.
function broke(message) {
  console.error(`prolog_runtime stopped: ${message}`);
  statusLine.textContent = `The runtime stopped with an error: ${message}`;
  ended = true;
  setBusy(false);
}

function startSession(status) {
  if (worker) worker.terminate();
  worker = new Worker(source.url);
  worker.onmessage = ({ data }) => {
    if (data.done) answered(data);
    else if (data.failed) broke(data.failed);
    else showWritten(data.output);
  };
  worker.onerror = (event) => broke(event.message);
  decoder = new TextDecoder();
  heldCR = false;
  ended = false;
  statusLine.textContent = status;
  if (output.firstChild) show('\n');
  send({ start: true, wasm: source.wasm });
}

// A typed line: shown after the prompt, as a terminal echoes it.
function type(text) {
  show(text + '\n', 'typed');
  send({ line: text });
}

// Up and Down recall earlier lines; what was being typed is kept below them.
const history = [];
let recalled = 0;
let draft = '';

function recall(step) {
  const next = recalled + step;
  if (next < 0 || next > history.length) return;
  if (recalled === history.length) draft = line.value;
  recalled = next;
  line.value = recalled === history.length ? draft : history[recalled];
}

const KEYS = {
  Enter() {
    const text = line.value;
    line.value = '';
    if (text !== '' && history[history.length - 1] !== text) history.push(text);
    recalled = history.length;
    draft = '';
    type(text);
  },
  ArrowUp: () => recall(-1),
  ArrowDown: () => recall(1),
};

line.addEventListener('keydown', (event) => {
  const action = KEYS[event.key];
  if (!action || busy || ended) return;
  event.preventDefault();
  action();
});
consoleView.addEventListener('click', () => {
  if (getSelection().isCollapsed) line.focus();
});
stopButton.addEventListener('click', () => startSession(STOPPED));
restartButton.addEventListener('click', () => startSession(''));
document.getElementById('examples').addEventListener('click', (event) => {
  if (event.target.tagName !== 'CODE' || busy || ended) return;
  type(event.target.textContent);
});

queued.push(...new URLSearchParams(location.search).getAll('q'));
startSession('');
