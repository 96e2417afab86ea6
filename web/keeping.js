// Keeping the session (page.js): saved in the browser once the page is
// idle after the queries and as it is left or hidden, carried by a link,
// and taken up when the page opens. What the browser refuses to keep is
// said at once, and tried again at the next change;
// another tab of the page that changes the kept session is told of, and
// the person chooses which session is kept.
'use strict';

const keeping = {
  // A save is due: it runs once the page is idle, SAVE_DELAY_MS after the
  // first answer not yet saved (saveSoon).
  saveDue: false,
  // The packed image the browser last kept (null: none, or not known),
  // which a save leaves as it is.
  keptPacked: null,
  // The browser refused the last save: the status line says so.
  refused: false,
  // A link whose session was refused leaves the kept one as it was, until
  // the person enters a line of their own here.
  linkRefused: false,
  // Another tab changed the kept session: nothing is kept from this one
  // until the person has chosen.
  otherTab: false,
};

// The session's packed image, null when there is nothing to take up (an
// image all zero, or a session that ended); packed again only once the
// image has changed (session.packed).
function packedSession() {
  if (!session.image || !session.layout || session.ended) return null;
  if (session.packed === undefined) {
    const packed = SavedSession.pack(session.image, session.layout.signature);
    session.packed = packed.length > EMPTY_PACKED_BYTES ? packed : null;
  }
  return session.packed;
}

// Saving waits off the path of the answers: one save, once the page is
// idle after SAVE_DELAY_MS, covers every answer before it. Leaving the
// page or hiding it saves at once, so no fact is lost to the wait.
function saveSoon() {
  if (keeping.saveDue) return;
  keeping.saveDue = true;
  setTimeout(() => whenIdle(() => {
    if (keeping.saveDue) save();
  }), SAVE_DELAY_MS);
}
function save() {
  keeping.saveDue = false;
  if (keeping.linkRefused || keeping.otherTab) return;
  const packed = packedSession();
  const kept = SavedSession.store(localStorage, packed, typing.recall, shownRuns(MAX_KEPT_CHARS),
    packed !== null && packed === keeping.keptPacked);
  keeping.keptPacked = kept ? packed : null;
  if (!kept) {
    keeping.refused = true;
    statusLine.textContent = NOT_KEPT;
  } else if (keeping.refused) {
    keeping.refused = false;
    statusLine.textContent = KEPT_AGAIN;
  }
}
addEventListener('pagehide', save);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') save();
});

// A line the person entered here: from now on this tab's session is the
// one kept, also after a refused link.
function ownLine() {
  if (!keeping.linkRefused) return;
  keeping.linkRefused = false;
  saveSoon();
}

// The status line once the runtime refused the image a session was taken
// up from: a link's leaves the kept session as it was.
function tookUpRefused() {
  statusLine.textContent = session.refusal;
  keeping.linkRefused = session.refusal === LINK_NOT_RESTORED;
}

// --- Another tab ------------------------------------------------------

// Another tab of this page kept a session other than this one's (the
// browser tells every other tab of a change to its storage).
addEventListener('storage', (event) => {
  if (event.storageArea !== localStorage || !SavedSession.isImageKey(event.key)) return;
  if (event.newValue === SavedSession.keptText(packedSession())) return;
  keeping.otherTab = true;
  keeping.keptPacked = null;
  otherTabChoice.hidden = false;
  statusLine.textContent = OTHER_TAB;
});

function chosen(status) {
  otherTabChoice.hidden = true;
  keeping.otherTab = false;
  statusLine.textContent = status;
}

// The other tab's session taken up here, in place of this one.
async function takeOtherTab() {
  chosen(TOOK_OTHER_TAB);
  typing.queued.length = 0;
  typing.recall.splice(0, typing.recall.length, ...SavedSession.loadRecall(localStorage).slice(-MAX_RECALL));
  typing.recalled = typing.recall.length;
  const told = await layoutTold;
  const packed = SavedSession.loadImage(localStorage);
  const image = packed && SavedSession.unpack(packed, told.imageBytes, told.signature);
  if (!image) {
    startFresh(packed ? NOT_RESTORED : TOOK_OTHER_TAB);
    return;
  }
  newWorker();
  startLine();
  beginTakeUp(image, 'opened', TOOK_OTHER_TAB, NOT_RESTORED);
}

// This tab's session kept, in place of the other's.
function keepThisTab() {
  chosen(KEPT_THIS_TAB);
  save();
}

takeOtherButton.addEventListener('click', () => takeOtherTab());
keepThisButton.addEventListener('click', keepThisTab);

// --- Links ------------------------------------------------------------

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

copyButton.addEventListener('click', () => copyLink());

// --- Opening ----------------------------------------------------------

// A link's session replaces the one saved: its facts (s), or none, then
// its lines (q) in order; a link whose facts cannot be taken up leaves the
// saved session as it was, and its lines run in a fresh one. Without a
// link the saved session is taken up, below what the console showed (the
// link's part of the address was read and dropped first, index.html). A
// link without a session starts a fresh one at once: its worker need not
// wait while the page reads the recall list the browser kept.
async function openPage() {
  const params = linkParams;
  newWorker();
  const freshLink = fromLink && !params.has('s');
  if (freshLink) beginFresh('');
  typing.recall.push(...SavedSession.loadRecall(localStorage).slice(-MAX_RECALL));
  typing.recalled = typing.recall.length;
  // A link's session replaces the one kept, which is then not even read.
  const saved = fromLink ? null : SavedSession.loadImage(localStorage);
  const shown = fromLink ? [] : SavedSession.loadConsole(localStorage);
  // A first visit: nothing kept, no link; the help is open to be seen.
  if (!fromLink && !saved && typing.recall.length === 0 && shown.length === 0) help.open = true;
  showRuns(shown);
  for (const text of params.getAll('q')) enter(text);
  if (freshLink) return;
  if (!params.has('s') && !saved) {
    beginFresh('');
    return;
  }
  const told = await layoutTold;
  const packed = fromLink ? await SavedSession.fromLinkText(params.get('s'), told.imageBytes) : saved;
  const taken = packed && SavedSession.unpack(packed, told.imageBytes, told.signature);
  const refused = fromLink ? LINK_NOT_RESTORED : NOT_RESTORED;
  const restored = SavedSession.isBehind(localStorage) ? RESTORED_BEHIND : RESTORED;
  if (taken) {
    beginTakeUp(taken, 'opened', fromLink ? '' : restored, refused);
    return;
  }
  keeping.linkRefused = fromLink;
  beginFresh(refused);
}

setBusy(true);
// A link refused by its length is shown refused before the opening waits
// on the browser (index.html).
if (overlong >= 0) requestAnimationFrame(() => setTimeout(openPage));
else openPage();
