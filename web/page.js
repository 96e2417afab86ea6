// The page: the runtime's output as a console, a line to type queries in
// (several lines pasted at once are several queries) with recall of
// earlier ones by key or button, Run, Stop (also Escape), Restart and Copy
// link, and the session a link carries (?s=...&q=...). The runtime runs in
// a worker (worker.js); the page shows what it writes, hands it each line,
// and keeps a copy of what lasts for the run (the lasting image,
// saved_session.js), from which a fresh worker takes the session up after
// Stop, after a query too deep for the browser, and after a reload.
//
// Its scripts, loaded in this order, share the page's global scope:
//   (index.html)        the link's part of the address, and the first worker
//   page.js             the elements, the limits and what the page says
//   saved_session.js    the session packed, kept and carried by links
//   console_view.js     the console: the runtime's bytes as text
//   session_workers.js  the session and the workers that run it
//   typed_lines.js      the typed lines, recall, paste and the keys
//   keeping.js          saving in the browser, links, and the opening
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
const clearButton = document.getElementById('clear');
const otherTabChoice = document.getElementById('other-tab');
const takeOtherButton = document.getElementById('take-other');
const keepThisButton = document.getElementById('keep-this');

// Older output is dropped beyond this many characters, so that a query
// writing without end cannot use up the page's memory; the newest this
// many stay, however large the pieces they came in.
const MAX_SHOWN_CHARS = 2000000;
// As many recalled lines as a terminal's history file keeps.
const MAX_RECALL = 500;
// The newest this many characters of the console are kept for a reload.
const MAX_KEPT_CHARS = 100000;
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
const RESTORED_BEHIND = 'The facts this browser last let the page keep are back; ' +
  'those made after it refused to keep more are lost. Restart starts an empty session.';
const NOT_RESTORED = 'The session kept in this browser could not be taken up (it is ' +
  'damaged, or was made by another version of this page); a fresh one has started.';
const NOT_KEPT = 'This browser refused to keep the session (its storage is full, or ' +
  'not allowed): it goes on here, but a reload would lose what changed since. ' +
  'The page tries again after the next query.';
const KEPT_AGAIN = 'The session is kept in this browser again.';
const OTHER_TAB = 'Another tab of this page has changed the session kept in this ' +
  'browser. Take that session up here, or keep this one, in its place?';
const TOOK_OTHER_TAB = "The other tab's session is taken up here; it is the one kept.";
const KEPT_THIS_TAB = "This tab's session is the one kept, in place of the other tab's.";
