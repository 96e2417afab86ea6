// The page: the runtime's output as a console, a line to type queries in
// (several lines pasted at once are several queries) with recall of
// earlier ones by key or button, Run, Stop (also Escape), Restart and Copy
// link, and the session a link carries (?s=...&q=...). The runtime runs in
// a worker (worker.js); the page shows what it writes, hands it each line,
// and keeps a copy of what lasts for the run (the lasting image,
// saved_session.js), from which a fresh worker takes the session up after
// Stop, after a query too deep for the browser, and after a reload.
'use strict';

const consoleView = document.getElementById('console');
const output = document.getElementById('output');
const line = document.getElementById('line');
const stopButton = document.getElementById('stop');
const restartButton = document.getElementById('restart');
const copyButton = document.getElementById('copy-link');
const linkField = document.getElementById('link');
const statusLine = document.getElementById('status');
const loading = document.getElementById('loading');
const runButton = document.getElementById('run');
const earlierButton = document.getElementById('earlier');
const laterButton = document.getElementById('later');
const help = document.getElementById('help');

// Older output is dropped beyond this many characters, so that a query
// writing without end cannot use up the page's memory; the newest this
// many stay, however large the pieces they came in.
const MAX_SHOWN_CHARS = 2000000;
// As many recalled lines as a terminal's history file keeps.
const MAX_RECALL = 500;
// Saving waits for a pause, so that a quick run of queries saves once.
const SAVE_DELAY_MS = 300;
// A packed image with no stretch in it: the signature and the size.
const EMPTY_PACKED_BYTES = 8;

const ENDINGS = {
  0: 'The session has ended (exit code 0). Restart starts a fresh one.',
  2: 'The session has ended with exit code 2: a capacity of the runtime ran ' +
     'out, and every fact asserted is gone. Restart starts a fresh one.',
};
const STOPPED = 'Stopped, as Ctrl-C stops a query: the session goes on with ' +
  'every fact, those the query asserted before it stopped included.';
const TOO_DEEP_LINE = 'stopped: the query went deeper than this browser allows';
const TOO_DEEP = 'That query went deeper than this browser lets a page go (terms ' +
  'nested thousands of levels deep), and was stopped there, as Stop stops one: ' +
  'the session goes on with every fact.';
const FAILED_LINE = 'stopped: the runtime failed';
const RESTORED = 'The facts of your last session are back. Restart starts an empty one.';
const NOT_RESTORED = 'The saved session could not be taken up (it was made by ' +
  'another version of this page); a fresh one has started.';
const LINK_NOT_RESTORED = "The link's session could not be taken up (it is " +
  'damaged, or was made by another version of this page); a fresh one has started.';

// The worker's source, and the module's bytes where the single-file page
// carries them inline (web/bundle.mjs: deflated, in base64, which halves
// what base64 would add to the page); the plain page's first worker
// fetches them itself. The first worker compiles the module and hands it
// back, and every later one is given it compiled, so that it runs at once.
function workerSource() {
  const inlined = document.getElementById('worker-source');
  if (!inlined) return { url: 'worker.js', wasm: null };
  const blob = new Blob([inlined.textContent], { type: 'text/javascript' });
  const base64 = document.getElementById('module-wasm').textContent.trim();
  const deflated = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const inflated = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return { url: URL.createObjectURL(blob), wasm: new Response(inflated).arrayBuffer() };
}
const source = workerSource();
let compiledTold;
const compiled = new Promise((resolve) => { compiledTold = resolve; });

// --- The console ------------------------------------------------------

// The bytes the runtime writes, shown with CR LF as line ends. A CR at the
// end of one piece waits for the next, which may bring its LF; a CR at the
// start of a line moves nothing, as on a terminal, and is not shown.
const screen = {
  decoder: new TextDecoder(),
  heldCR: false,
  chars: 0,
  atLineStart: true,
  // The output stands inside a line, as the runtime tells for a terminal:
  // its last byte was no line feed, and no typed line was echoed since.
  midLine: false,
  // A scroll to the end asked for this frame (scrollToEnd).
  scrollPending: false,
};

function show(text, className) {
  if (text === '') return;
  const node = className ? document.createElement('span') : document.createTextNode(text);
  if (className) {
    node.className = className;
    node.textContent = text;
  }
  output.appendChild(node);
  screen.chars += text.length;
  screen.atLineStart = text.endsWith('\n');
  while (screen.chars > MAX_SHOWN_CHARS) {
    const oldest = output.firstChild;
    const excess = screen.chars - MAX_SHOWN_CHARS;
    if (oldest.textContent.length > excess) {
      oldest.textContent = oldest.textContent.slice(excess);
      screen.chars -= excess;
    } else {
      screen.chars -= oldest.textContent.length;
      oldest.remove();
    }
  }
  scrollToEnd();
}

// Once a frame at most: reading the console's height lays the page out,
// which once per text written made a session of quick queries ten times
// slower.
function scrollToEnd() {
  if (screen.scrollPending) return;
  screen.scrollPending = true;
  requestAnimationFrame(() => {
    screen.scrollPending = false;
    consoleView.scrollTop = consoleView.scrollHeight;
  });
}

function showWritten(bytes) {
  if (bytes.length === 0) return;
  screen.midLine = bytes[bytes.length - 1] !== 0x0a;
  let text = (screen.heldCR ? '\r' : '') + screen.decoder.decode(bytes, { stream: true });
  screen.heldCR = text.endsWith('\r');
  if (screen.heldCR) text = text.slice(0, -1);
  text = text.replaceAll('\r\n', '\n').replaceAll('\n\r', '\n');
  show(screen.atLineStart && text.startsWith('\r') ? text.slice(1) : text);
}

// What a query's output and the notes between it show: each note ([at,
// text]) after the first `at` bytes.
function showOutput(bytes = new Uint8Array(0), notes = []) {
  let from = 0;
  for (const [at, text] of notes) {
    showWritten(bytes.subarray(from, at));
    showNote(text);
    from = at;
  }
  showWritten(bytes.subarray(from));
}

// A note beside the output, as a terminal shows it on its standard error:
// a block of its own, set apart, no part of where the output stands in its
// line, and left out of what is selected and copied (style.css).
function showNote(text) {
  const atLineStart = screen.atLineStart;
  show(text, 'note');
  screen.atLineStart = atLineStart;
}

// A line of the page's own, not the runtime's, on a line of its own.
function showNotice(text) {
  if (!screen.atLineStart) show('\n');
  show(text + '\n', 'notice');
  screen.midLine = false;
}

// A line as the person typed it, after the prompt, as a terminal echoes it.
function showTyped(text) {
  show(text + '\n', 'typed');
  screen.midLine = false;
}

// --- The session ------------------------------------------------------

// One worker at a time. `busy` while a start, a take-up or a line is being
// answered (`answering`: a line, which Stop can end); `ended` once the
// runtime has exited.
const session = {
  worker: null,
  workerReady: null,  // resolves once the worker has been given the module
  busy: false,
  answering: false,
  ended: false,
  // { imageBytes, signature } of the module, once a worker has told them.
  layout: null,
  // This page's copy of the lasting image, whole after every message of
  // the worker; the patches since the last line was handed over, with the
  // bytes they replaced, which give the image as it stood before that line.
  image: null,
  undo: [],
  lastLine: null,
  // What the status line says should the runtime refuse the image taken up.
  refusal: '',
  saveTimer: 0,  // a save due soon (saveSoon)
};
let layoutKnown;
const layoutTold = new Promise((resolve) => { layoutKnown = resolve; });

// The lines typed: those waiting for the session to wait for one, and the
// earlier ones, for Up and Down, with what was being typed below them.
const typing = {
  queued: [],
  recall: [],
  recalled: 0,
  draft: '',
};

// The line is made read-only rather than disabled while a query runs, so
// that it keeps the focus: focusing it again after every answer cost a
// style pass each time.
function setBusy(value, isLine = false) {
  session.busy = value;
  session.answering = value && isLine;
  line.readOnly = session.busy || session.ended;
  stopButton.disabled = !session.answering;
  restartButton.disabled = session.busy;
  copyButton.disabled = !session.layout;
  for (const button of [runButton, earlierButton, laterButton]) button.disabled = line.readOnly;
  if (!session.busy) loaded();
  if (document.activeElement !== line && !line.readOnly) line.focus();
}

// The loading notice stands until the session first waits for a line (or
// the runtime could not start).
function loaded() {
  if (!loading.isConnected) return;
  loading.remove();
  consoleView.removeAttribute('aria-busy');
}

// A worker given the module before anything else, and when that is done.
function startedWorker() {
  const started = new Worker(source.url);
  let ready;
  if (workers.first) {
    ready = Promise.resolve(source.wasm).then((wasm) => started.postMessage(wasm ? { wasm } : {}));
  } else {
    ready = compiled.then((module) => started.postMessage({ module }));
  }
  workers.first = false;
  return { started, ready };
}

// A worker started ahead once a line has run a while, so that Stop need
// not wait for one to start; quick lines leave the machine to themselves.
const SPARE_AFTER_MS = 100;
// The workers: whether the next is the first (which compiles the module),
// the one started ahead, and the timer that starts it.
const workers = {
  first: true,
  spare: null,
  spareTimer: 0,
};
function startSpare() {
  workers.spare ??= startedWorker();
}

// The worker of a fresh session: the spare one, or a new one. The old
// one, if any, is ended and nothing more it sends is taken.
function newWorker() {
  if (session.worker) {
    session.worker.onmessage = null;
    session.worker.terminate();
  }
  const { started, ready } = workers.spare ?? startedWorker();
  workers.spare = null;
  started.onmessage = ({ data }) => received(data);
  started.onerror = (event) => broke(event.message);
  session.worker = started;
  session.workerReady = ready;
}

function send(message, isLine = false) {
  setBusy(true, isLine);
  const target = session.worker;
  session.workerReady.then(() => target.postMessage(message));
}

function received(data) {
  if (data.compiled) compiledTold(data.compiled);
  if (data.layout) tookLayout(data.layout);
  if (data.output || data.notes) showOutput(data.output, data.notes);
  if (data.lasting) applyPatches(data.lasting);
  if (data.done) answered(data);
  if (data.failed) failed(data.failed);
}

function tookLayout(told) {
  session.layout = told;
  if (session.image?.length !== session.layout.imageBytes) session.image = new Uint8Array(session.layout.imageBytes);
  copyButton.disabled = false;
  layoutKnown(session.layout);
}

function applyPatches(patches) {
  for (const [at, bytes] of patches) {
    session.undo.push([at, session.image.slice(at, at + bytes.length)]);
    session.image.set(bytes, at);
  }
}

function answered(result) {
  performance.mark('prolog-answered');
  if (result.stackRanOut) {
    failedLine(TOO_DEEP_LINE, TOO_DEEP, 'the engine\'s stack ran out');
    return;
  }
  if (result.adopted === false) statusLine.textContent = session.refusal;
  session.ended = result.ended;
  if (session.ended) {
    statusLine.textContent = ENDINGS[result.exitCode] ?? `The session has ended (exit code ${result.exitCode}).`;
    typing.queued.length = 0;
  }
  clearTimeout(workers.spareTimer);
  setBusy(false);
  saveSoon();
  if (typing.queued.length > 0 && !session.ended) type(typing.queued.shift());
}

// A line that could not be answered to its end is ended by the page, and
// the session is taken up again from its image; anything else that fails
// leaves no session to take up.
function failedLine(notice, status, why) {
  if (!session.answering) {
    broke(why);
    return;
  }
  typing.queued.length = 0;
  showNotice(notice);
  takeUp(session.image, 'prompted', status);
}

// A fault, not a way a session ends: it is reported on the console too.
function failed(message) {
  console.error(`prolog_runtime failed: ${message}`);
  failedLine(FAILED_LINE, `The runtime failed (${message}); the session goes on with every fact.`, message);
}

function broke(message) {
  console.error(`prolog_runtime stopped: ${message}`);
  statusLine.textContent = `The runtime stopped with an error: ${message}`;
  session.ended = true;
  setBusy(false);
}

// A fresh session in the worker there is.
function beginFresh(status) {
  session.ended = false;
  session.image = session.layout ? new Uint8Array(session.layout.imageBytes) : null;
  session.undo = [];
  session.lastLine = null;
  statusLine.textContent = status;
  if (output.firstChild) showNotice('');
  screen.decoder = new TextDecoder();
  screen.heldCR = false;
  screen.midLine = false;
  send({ start: true });
}

function startFresh(status) {
  newWorker();
  beginFresh(status);
}

// The session taken up in the worker there is from `from` (an image):
// 'opened' as the program starts, 'interrupted' and 'prompted' where a
// stopped query left off, whose line stays the last one, with its patches.
function beginTakeUp(from, how, status, refused = '') {
  session.ended = false;
  session.image = from;
  if (how === 'opened') {
    session.undo = [];
    session.lastLine = null;
  }
  session.refusal = refused;
  statusLine.textContent = status;
  send({ resume: { image: from, how, midLine: screen.midLine } });
}

function takeUp(from, how, status) {
  newWorker();
  beginTakeUp(from, how, status);
}

// Stop ends the running query as Ctrl-C ends one at a terminal; lines
// waiting behind it are dropped, as a terminal drops what was typed ahead.
function stop() {
  if (!session.answering) return;
  typing.queued.length = 0;
  takeUp(session.image, 'interrupted', STOPPED);
}

function restart() {
  typing.recall.length = 0;
  typing.recalled = 0;
  SavedSession.forget(localStorage);
  startFresh('');
}

// --- Lines ------------------------------------------------------------

function type(text) {
  showTyped(text);
  session.lastLine = text;
  session.undo = [];
  send({ line: text }, true);
  workers.spareTimer = setTimeout(startSpare, SPARE_AFTER_MS);
}

// A line entered, by Enter or by a line end in pasted text: recalled
// later, answered now or once the session waits.
function enter(text) {
  if (session.ended) return;
  line.placeholder = '';
  if (text !== '' && typing.recall[typing.recall.length - 1] !== text) typing.recall.push(text);
  if (typing.recall.length > MAX_RECALL) typing.recall.splice(0, typing.recall.length - MAX_RECALL);
  typing.recalled = typing.recall.length;
  typing.draft = '';
  if (session.busy || typing.queued.length > 0) typing.queued.push(text);
  else type(text);
}

// Up and Down recall earlier lines; what was being typed is kept below them.
function recallLine(step) {
  const next = typing.recalled + step;
  if (next < 0 || next > typing.recall.length) return;
  if (typing.recalled === typing.recall.length) typing.draft = line.value;
  typing.recalled = next;
  line.value = typing.recalled === typing.recall.length ? typing.draft : typing.recall[typing.recalled];
}

// Text with line ends, put into the line where its selection is: every
// line it ends is entered, as if typed and sent with Enter one by one,
// and the text after its last line end stays in the line.
function insertLines(text) {
  const lines = text.split(/\r\n|\r|\n/);
  const rest = lines.pop();
  const after = line.value.slice(line.selectionEnd);
  lines[0] = line.value.slice(0, line.selectionStart) + lines[0];
  line.value = rest + after;
  line.setSelectionRange(rest.length, rest.length);
  for (const each of lines) enter(each);
}

function enterLine() {
  const text = line.value;
  line.value = '';
  enter(text);
}

const KEYS = {
  Enter: enterLine,
  ArrowUp: () => recallLine(-1),
  ArrowDown: () => recallLine(1),
};

line.addEventListener('keydown', (event) => {
  const action = KEYS[event.key];
  if (!action || session.busy || session.ended) return;
  event.preventDefault();
  action();
});
line.addEventListener('paste', (event) => {
  const text = event.clipboardData?.getData('text/plain') ?? '';
  if (session.ended || !/[\r\n]/.test(text)) return;
  event.preventDefault();
  insertLines(text);
});
// Text with line ends that arrives another way (dropped, or inserted by a
// tool) is entered the same way.
line.addEventListener('beforeinput', (event) => {
  if (session.ended || !event.data || !/[\r\n]/.test(event.data)) return;
  event.preventDefault();
  insertLines(event.data);
});
// Escape stops a running query wherever the focus is, as Stop does.
addEventListener('keydown', (event) => {
  if (event.key !== 'Escape' || !session.answering) return;
  event.preventDefault();
  stop();
});
consoleView.addEventListener('click', () => {
  if (getSelection().isCollapsed) line.focus();
});
// The buttons beside the line do what its keys do, for a touch screen; the
// line keeps the focus, so that typing goes on there.
const LINE_BUTTONS = [[runButton, 'Enter'], [earlierButton, 'ArrowUp'], [laterButton, 'ArrowDown']];
for (const [button, key] of LINE_BUTTONS) {
  button.addEventListener('click', () => {
    if (session.busy || session.ended) return;
    KEYS[key]();
    line.focus();
  });
}
document.getElementById('examples').addEventListener('click', (event) => {
  const example = event.target.closest('button');
  if (example) enter(example.textContent);
});

// --- Keeping the session ----------------------------------------------

function saveSoon() {
  clearTimeout(session.saveTimer);
  session.saveTimer = setTimeout(save, SAVE_DELAY_MS);
}
function save() {
  clearTimeout(session.saveTimer);
  const packed = session.image && session.layout && !session.ended ? SavedSession.pack(session.image, session.layout.signature) : null;
  // An image all zero is an empty session: nothing to take up.
  SavedSession.store(localStorage, packed?.length > EMPTY_PACKED_BYTES ? packed : null, typing.recall);
}
addEventListener('pagehide', save);

// The image as it stood before the last line was handed over.
function imageBeforeLastLine() {
  const before = session.image.slice();
  for (let k = session.undo.length - 1; k >= 0; --k) before.set(session.undo[k][1], session.undo[k][0]);
  return before;
}

// A link that rebuilds this session's facts and runs its last line.
async function copyLink() {
  if (!session.image || !session.layout) return;
  const packed = SavedSession.pack(imageBeforeLastLine(), session.layout.signature);
  const link = new URL(location.href);
  link.hash = '';
  link.search = `?s=${await SavedSession.toLinkText(packed)}`;
  if (session.lastLine !== null) link.search += `&q=${encodeURIComponent(session.lastLine)}`;
  linkField.value = link.href;
  linkField.hidden = false;
  linkField.select();
  try {
    await navigator.clipboard.writeText(link.href);
    statusLine.textContent = 'A link to this session is on the clipboard (and below).';
  } catch {
    statusLine.textContent = 'Copy the link below: it rebuilds these facts and runs the last line.';
  }
}

stopButton.addEventListener('click', stop);
restartButton.addEventListener('click', restart);
copyButton.addEventListener('click', () => copyLink());

// --- Opening ----------------------------------------------------------

// A link's session replaces the one saved: its facts (s), or none, then
// its lines (q) in order. Without a link the saved session is taken up.
// The link's part of the address goes once read, so that a reload takes
// up the session as it has gone on since. The worker starts first, so
// that it loads while the page reads what the browser kept.
async function openPage() {
  newWorker();
  typing.recall.push(...SavedSession.loadRecall(localStorage).slice(-MAX_RECALL));
  typing.recalled = typing.recall.length;
  const params = new URLSearchParams(location.search);
  const fromLink = params.has('s') || params.has('q');
  // A link's session replaces the one kept, which is then not even read.
  const saved = fromLink ? null : SavedSession.loadImage(localStorage);
  // A first visit: nothing kept, no link; the help is open to be seen.
  if (!fromLink && !saved && typing.recall.length === 0) help.open = true;
  for (const text of params.getAll('q')) enter(text);
  if (fromLink) history.replaceState(null, '', location.pathname + location.hash);
  const linked = params.has('s') ? await SavedSession.fromLinkText(params.get('s')) : null;
  const packed = fromLink ? linked : saved;
  const refused = fromLink ? LINK_NOT_RESTORED : NOT_RESTORED;
  if (!packed) {
    beginFresh(params.has('s') ? refused : '');
    return;
  }
  const told = await layoutTold;
  const taken = SavedSession.unpack(packed, told.imageBytes, told.signature);
  if (taken) beginTakeUp(taken, 'opened', fromLink ? '' : RESTORED, refused);
  else beginFresh(refused);
}

setBusy(true);
openPage();
