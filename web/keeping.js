// Keeping the session (page.js): saved in the browser after every query,
// carried by a link, and taken up when the page opens.
'use strict';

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

copyButton.addEventListener('click', () => copyLink());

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
