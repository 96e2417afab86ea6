// The session and the workers that run it (page.js): one worker at a time
// runs the runtime's module; the page hands it each line, takes what it
// writes and the changes to what lasts, and ends it to stop a query,
// taking the session up from the page's copy in a standby worker, started
// ahead with the module running.
'use strict';

let compiledTold;
const compiled = new Promise((resolve) => { compiledTold = resolve; });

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
  // The image packed for keeping (keeping.js), undefined once it changed.
  packed: undefined,
  // What the status line says should the runtime refuse the image taken up.
  refusal: '',
};
let layoutKnown;
const layoutTold = new Promise((resolve) => { layoutKnown = resolve; });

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

// Runs `callback` once the page is idle: after the frame being drawn.
const whenIdle = globalThis.requestIdleCallback ?? ((callback) => setTimeout(callback, 0));

// A worker given the module before anything else, and when that is done:
// the first one, started by index.html (or now, after a link it refused
// by its length), which compiles the module, then fresh ones, given it
// compiled so that they run at once.
function startedWorker() {
  firstWorker ??= startFirstWorker();
  if (workers.first) {
    workers.first = false;
    return { started: firstWorker.worker, ready: Promise.resolve() };
  }
  const started = new Worker(firstWorker.url);
  return { started, ready: compiled.then((module) => started.postMessage({ module })) };
}

// The workers: whether the next is the first (which compiles the module),
// and the standby, started once the session waits for a line, off the
// path of the answer. The standby rehearses a take-up from the image as
// it stood, its output dropped (worker.js): the runtime's set-up and the
// code of a take-up have run, so that Stop hands it the session and the
// next prompt follows at once.
const workers = {
  first: true,
  standby: null,
};
function startStandby() {
  if (workers.standby || session.ended || !session.image) return;
  const standby = startedWorker();
  const image = session.image;
  standby.ready.then(() => standby.started.postMessage({ rehearse: image }));
  workers.standby = standby;
}

// The worker of a fresh session: the standby, or a new one. The old one,
// if any, is ended and nothing more it sends is taken.
function newWorker() {
  if (session.worker) {
    session.worker.onmessage = null;
    session.worker.terminate();
  }
  const { started, ready } = workers.standby ?? startedWorker();
  workers.standby = null;
  started.onmessage = ({ data }) => received(data);
  started.onerror = (event) => broke(event.message);
  session.worker = started;
  session.workerReady = ready;
  for (const data of firstWorker.told.splice(0)) received(data);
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
  session.packed = undefined;
  copyButton.disabled = false;
  layoutKnown(session.layout);
}

function applyPatches(patches) {
  for (const [at, bytes] of patches) {
    session.undo.push([at, session.image.slice(at, at + bytes.length)]);
    session.image.set(bytes, at);
  }
  session.packed = undefined;
}

function answered(result) {
  performance.mark('prolog-answered');
  if (result.stackRanOut) {
    failedLine(TOO_DEEP_LINE, TOO_DEEP, 'the engine\'s stack ran out');
    return;
  }
  if (result.adopted === false) tookUpRefused();
  session.ended = result.ended;
  if (session.ended) {
    statusLine.textContent = ENDINGS[result.exitCode] ?? `The session has ended (exit code ${result.exitCode}).`;
    typing.queued.length = 0;
  }
  setBusy(false);
  saveSoon();
  if (!workers.standby) whenIdle(startStandby);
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
  session.packed = undefined;
  session.undo = [];
  session.lastLine = null;
  statusLine.textContent = status;
  startLine();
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
  session.packed = undefined;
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

// An empty session on an empty console. What is kept goes too, unless
// another tab's session is kept now and the person has not yet chosen.
function restart() {
  typing.recall.length = 0;
  typing.recalled = 0;
  typing.queued.length = 0;
  keeping.linkRefused = false;
  if (!keeping.otherTab) SavedSession.forget(localStorage);
  keeping.keptPacked = null;
  clearShown(false);
  startFresh('');
}

// Empties the console but for the line the output stands in.
function clearConsole() {
  clearShown(true);
  saveSoon();
}

stopButton.addEventListener('click', stop);
restartButton.addEventListener('click', restart);
clearButton.addEventListener('click', clearConsole);
