// The page in headless Chromium, as a person uses it: the single-file page
// opened from disk, and the plain page served over HTTP. Any console error
// or warning, exception or log error of the page or its worker fails the
// test it happens in.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launchChromium } from './chromium.mjs';
import { BEYOND_BROWSER_STACK, DEEPEST } from './deepest.mjs';

const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const buildDir = process.env.PROLOG_WEB_BUILD ?? path.join(source, 'build-web');
const singleFile = `file://${buildDir}/index.html`;
const BANNER = 'Interactive PROLOG runtime\n';
const PARENTS = '?- parent(X, Y).\nX = john, Y = mary.\nX = mary, Y = susan.\nX = susan, Y = anna.\n?- ';

const shownText = `document.getElementById('output').textContent`;
const statusText = `document.getElementById('status').textContent`;

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// Opens `url` in a new tab, runs `use` on it, and fails on any problem.
async function withPage(url, use) {
  const tab = await browser.open(url);
  try {
    await use(tab);
    assert.deepEqual(tab.problems, []);
  } finally {
    await tab.close();
  }
}

// Waits until the page waits for a line again (or the session has ended),
// and returns its output.
async function settled(tab) {
  await tab.waitFor(`!document.getElementById('restart').disabled`, 60000);
  return tab.evaluate(shownText);
}

async function typeLine(tab, text) {
  await tab.waitFor(`document.activeElement === document.getElementById('line')`);
  await tab.typeText(text);
  await tab.press('Enter');
  return settled(tab);
}

async function restart(tab) {
  await tab.evaluate(`document.getElementById('restart').click()`);
  await tab.waitFor(`${shownText}.endsWith('${BANNER.trim()}\\n?- ')`);
}

describe('the single-file page, opened from disk', () => {
  test('a query typed in shows its answers, and Up recalls it', async () => {
    await withPage(singleFile, async (tab) => {
      await tab.waitFor(`${shownText} === '${BANNER.trim()}\\n?- '`);
      const shown = await typeLine(tab, 'parent(X, Y).');
      assert.equal(shown, BANNER + PARENTS);
      await typeLine(tab, 'ancestor(john, anna).');
      await tab.press('ArrowUp');
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(`document.getElementById('line').value`), 'parent(X, Y).');
      await tab.press('ArrowDown');
      assert.equal(await tab.evaluate(`document.getElementById('line').value`), 'ancestor(john, anna).');
      writeFileSync(path.join(buildDir, 'page.png'), await tab.screenshot());
    });
  });

  test('a link runs the queries it carries, in order, after the banner', async () => {
    const link = `${singleFile}?q=${encodeURIComponent('parent(X, Y).')}` +
      `&q=${encodeURIComponent('assert(parent(anna, bob)), ancestor(mary, bob).')}`;
    await withPage(link, async (tab) => {
      const shown = await tab.waitFor(`${shownText}.includes('bob).\\n') &&
        ${shownText}.endsWith('?- ') && ${shownText}`);
      assert.equal(shown, BANNER + PARENTS +
        'assert(parent(anna, bob)), ancestor(mary, bob).\ntrue.\n?- ');
    });
  });

  test('Restart after halt. and after exit code 2 starts a fresh session, saying which ended', async () => {
    await withPage(singleFile, async (tab) => {
      await tab.waitFor(`${shownText}.endsWith('?- ')`);
      await typeLine(tab, 'assert(kept).');
      await typeLine(tab, 'halt.');
      assert.match(await tab.evaluate(statusText), /ended \(exit code 0\)/);
      assert.equal(await tab.evaluate(`document.getElementById('line').readOnly`), true);
      await restart(tab);
      assert.equal(await tab.evaluate(statusText), '');
      assert.match(await typeLine(tab, 'kept.'), /\?- kept\.\nfalse\.\n\?- $/);
      await typeLine(tab, 'assert(parent(anna, john)).');
      await typeLine(tab, 'ancestor(john, X), fail.');
      assert.match(await tab.evaluate(statusText), /exit code 2: a capacity/);
      await restart(tab);
      assert.match(await typeLine(tab, 'parent(anna, X).'), /\?- parent\(anna, X\)\.\nfalse\.\n\?- $/);
    });
  });

  test('the deepest queries answer', async () => {
    await withPage(singleFile, async (tab) => {
      for (const deep of DEEPEST) {
        await restart(tab);
        let shown;
        for (const text of deep.lines) shown = await typeLine(tab, text);
        const ends = deep.ends.replaceAll('\r\n', '\n');
        assert.ok(shown.endsWith(ends), `${deep.name}: ${shown.slice(-100)}`);
        const status = await tab.evaluate(statusText);
        assert.equal(status.includes('exit code 2'), deep.exitCode === 2, `${deep.name}: ${status}`);
      }
    });
  });

  test("a query deeper than the browser's stack ends its session, saying so", async () => {
    await withPage(singleFile, async (tab) => {
      for (const deep of BEYOND_BROWSER_STACK) {
        await restart(tab);
        for (const text of deep.lines) {
          if (await tab.evaluate(`document.getElementById('line').readOnly`)) break;
          await typeLine(tab, text);
        }
        assert.match(await tab.evaluate(statusText), /deeper than this browser/, deep.name);
        assert.equal(await tab.evaluate(`document.getElementById('line').readOnly`), true);
      }
      await restart(tab);
      assert.match(await typeLine(tab, 'parent(john, X).'), /X = mary\.\n\?- $/);
    });
  });

  test('Stop ends a long query with its session, says so, and a fresh one answers', async () => {
    // 3^16 ways to try: many seconds of work.
    const long = Array.from({ length: 16 }, (_, i) => `parent(A${i}, B${i})`).join(', ') + ', fail.';
    await withPage(singleFile, async (tab) => {
      await tab.waitFor(`${shownText}.endsWith('?- ')`);
      await tab.typeText(long);
      await tab.press('Enter');
      await tab.waitFor(`!document.getElementById('stop').disabled`);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await tab.evaluate(`document.getElementById('stop').disabled`), false);
      await tab.evaluate(`document.getElementById('stop').click()`);
      await tab.waitFor(`${shownText}.endsWith('${BANNER.trim()}\\n?- ')`);
      assert.match(await tab.evaluate(statusText), /Stopped.*ends its session/);
      assert.match(await typeLine(tab, 'parent(john, X).'), /X = mary\.\n\?- $/);
    });
  });
});

// The plain page, from a server on the loopback address: worker.js loads
// the glue and fetches prolog.wasm beside it.
describe('the plain page, served', () => {
  let server;
  let origin;
  before(async () => {
    const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
      '.wasm': 'application/wasm' };
    server = http.createServer((request, response) => {
      const name = path.basename(new URL(request.url, 'http://x').pathname) || 'index.html';
      try {
        const body = readFileSync(path.join(buildDir, 'site', name));
        response.writeHead(200, { 'content-type': TYPES[path.extname(name)] ?? 'text/plain' });
        response.end(body);
      } catch {
        response.writeHead(404).end();
      }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
  });
  after(() => server.close());

  test('a link runs its query', async () => {
    await withPage(`${origin}/index.html?q=parent(X%2C%20Y).`, async (tab) => {
      const shown = await tab.waitFor(`${shownText}.endsWith('anna.\\n?- ') && ${shownText}`);
      assert.equal(shown, BANNER + PARENTS);
    });
  });
});
