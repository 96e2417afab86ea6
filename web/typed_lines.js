// The lines typed (page.js): entered by Enter, Run or a line end in pasted
// text, answered in turn, and recalled by Up and Down or the buttons.
'use strict';

// The lines typed: those waiting for the session to wait for one, and the
// earlier ones, for Up and Down, with what was being typed below them.
const typing = {
  queued: [],
  recall: [],
  recalled: 0,
  draft: '',
};

function type(text) {
  showTyped(text);
  session.lastLine = text;
  session.undo = [];
  send({ line: text }, true);
}

// A line entered, by Enter or by a line end in pasted text: recalled
// later, answered now or once the session waits.
function enter(text) {
  if (session.ended) return;
  line.placeholder = '';
  if (SavedSession.isRecalled(text) && typing.recall[typing.recall.length - 1] !== text) typing.recall.push(text);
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
  ownLine();
  const after = line.value.slice(line.selectionEnd);
  lines[0] = line.value.slice(0, line.selectionStart) + lines[0];
  line.value = rest + after;
  line.setSelectionRange(rest.length, rest.length);
  for (const each of lines) enter(each);
}

function enterLine() {
  const text = line.value;
  line.value = '';
  ownLine();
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
  if (!example) return;
  ownLine();
  enter(example.textContent);
});
