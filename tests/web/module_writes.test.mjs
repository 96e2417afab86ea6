// The page's module under node: every text the runtime writes reaches the
// page as one write of its own, the moment it is made, and an empty text
// (the empty name of the atom '') as one write of no bytes, which the
// page's worker passes over.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { before, test } from 'node:test';

import { bytesOf, loadModule, moduleDir } from './module.mjs';

const require = createRequire(import.meta.url);
const { openPrologSession } = require(path.join(moduleDir, 'prolog_session.js'));

let module;
before(async () => {
  module = await loadModule();
});

test('each text is one write, an empty one included', { timeout: 60000 }, () => {
  const writes = [];
  const session = openPrologSession(module, (bytes) =>
    writes.push(Buffer.from(bytes).toString('latin1')));
  session.start();
  writes.length = 0;
  session.answer(bytesOf("write(''), write(a), write(''), nl.\n"));
  assert.deepEqual(writes, ['', 'a', '', '\r\n', 'true.\r\n', '?- ']);
});
