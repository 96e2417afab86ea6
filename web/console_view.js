// The console: the bytes the runtime writes shown as text, the lines the
// person typed and the page's own notices among them (page.js).
'use strict';

// The bytes the runtime writes, shown with CR LF as line ends. A CR at the
// end of one piece waits for the next, which may bring its LF; a CR at the
// start of a line moves nothing, as on a terminal, and is not shown.
//
// What is shown goes into the console's output as it comes; once that
// holds CHUNK_CHARS characters and ends a line, it is sealed into a block
// of its own (a .chunk), which the browser lays out again only when it
// changes: every text appended then costs the same, however long the
// session, where one run of text of the whole session was laid out anew
// on every frame.
const CHUNK_CHARS = 4096;
const screen = {
  decoder: new TextDecoder(),
  heldCR: false,
  chars: 0,
  // The characters shown since the last chunk was sealed.
  openChars: 0,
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
  screen.openChars += text.length;
  screen.atLineStart = text.endsWith('\n');
  if (screen.atLineStart && className !== 'note' && screen.openChars >= CHUNK_CHARS) seal();
  while (screen.chars > MAX_SHOWN_CHARS) dropOldest(screen.chars - MAX_SHOWN_CHARS);
  scrollToEnd();
}

const isChunk = (node) => node.classList?.contains('chunk') ?? false;

// What was shown since the last chunk, sealed into one.
function seal() {
  const chunk = document.createElement('span');
  chunk.className = 'chunk';
  let first = output.lastChild;
  while (first.previousSibling && !isChunk(first.previousSibling)) first = first.previousSibling;
  const range = document.createRange();
  range.setStartBefore(first);
  range.setEndAfter(output.lastChild);
  chunk.appendChild(range.extractContents());
  output.appendChild(chunk);
  screen.openChars = 0;
}

// Drops the oldest `excess` characters shown, or the oldest text shown if
// that is shorter.
function dropOldest(excess) {
  const first = output.firstChild;
  const oldest = isChunk(first) ? first.firstChild : first;
  if (oldest.textContent.length > excess) {
    oldest.textContent = oldest.textContent.slice(excess);
    screen.chars -= excess;
  } else {
    screen.chars -= oldest.textContent.length;
    oldest.remove();
    if (first !== oldest && !first.hasChildNodes()) first.remove();
  }
  screen.openChars = Math.min(screen.openChars, screen.chars);
}

// The texts shown (text nodes, and spans of a class), newest first.
function* shownFromEnd() {
  for (let node = output.lastChild; node; node = node.previousSibling) {
    if (!isChunk(node)) {
      yield node;
      continue;
    }
    for (let inner = node.lastChild; inner; inner = inner.previousSibling) yield inner;
  }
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

// The newest `limit` characters shown, as [class, text] runs (class '' for
// the runtime's bytes), for the page to keep and show again.
function shownRuns(limit) {
  const runs = [];
  let chars = 0;
  for (const node of shownFromEnd()) {
    if (chars >= limit) break;
    const text = node.textContent.slice(-(limit - chars));
    runs.push([node.nodeType === Node.ELEMENT_NODE ? node.className : '', text]);
    chars += text.length;
  }
  return runs.reverse();
}

// What follows starts on a line of its own.
function startLine() {
  if (!screen.atLineStart) show('\n');
}

// Runs kept by an earlier visit, shown again; what follows them starts on
// a line of its own.
function showRuns(runs) {
  for (const [className, text] of runs) {
    if (className === 'note') showNote(text);
    else show(text, className);
  }
  startLine();
}

// Empties the console. `keepLine`: but for the line the output stands in,
// such as the prompt waiting for a line, as a terminal clears its screen.
function clearShown(keepLine) {
  const text = output.textContent;
  const rest = keepLine ? text.slice(text.lastIndexOf('\n') + 1) : '';
  output.replaceChildren();
  screen.chars = 0;
  screen.openChars = 0;
  screen.atLineStart = true;
  show(rest);
}
