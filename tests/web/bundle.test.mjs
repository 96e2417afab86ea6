// web/bundle.mjs, which makes the single-file page: the scripts it puts in
// without their comments and indentation mean what they meant, and the
// page holds each file where index.html says.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import vm from 'node:vm';

import { moduleDir } from './module.mjs';

const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const TIMEOUT = { timeout: 60000 };
// The scripts the page runs, in the order index.html loads them.
const PAGE_SCRIPTS = [...readFileSync(path.join(source, 'web/index.html'), 'utf8')
  .matchAll(/<script src="([^"]+)">/g)].map(([, name]) => name);

// The inline scripts of a page, by type ('' for those that run).
function inlineScripts(page) {
  return [...page.matchAll(/<script(?: type="([^"]*)")?(?: id="[^"]*")?>\n([\s\S]*?)<\/script>/g)]
    .map(([, type = '', text]) => ({ type, text }));
}

describe('the single-file page that bundle.mjs makes', TIMEOUT, () => {
  const work = mkdtempSync(path.join(os.tmpdir(), 'bundle-'));
  after(() => rmSync(work, { recursive: true, force: true }));

  // Bundles the plain page of the build with `pageScript` for page.js.
  function bundled(pageScript) {
    const site = path.join(work, `site-${Math.random().toString(36).slice(2)}`);
    cpSync(moduleDir, site, { recursive: true });
    if (pageScript !== null) writeFileSync(path.join(site, 'page.js'), pageScript);
    const out = path.join(site, 'bundled.html');
    execFileSync(process.execPath, [path.join(source, 'web/bundle.mjs'), site, out], {
      env: { ...process.env, NODE_PATH: ['/usr/share/nodejs', process.env.NODE_PATH].filter(Boolean).join(':') },
    });
    return readFileSync(out, 'utf8');
  }

  test('a script that ends statements at line ends, with comments and strings that look like them, means the same', () => {
    const script = [
      '// a comment that names </script> is dropped with the rest',
      'let a = 1',
      'let b = a',
      '++b',
      "const text = `two // not a comment",
      "lines`",
      "const slashes = '/* kept */' + /\\/\\/ kept/.source",
      '/* a block',
      '   comment */ globalThis.result = [a, b, text, slashes]',
      '',
    ].join('\n');
    const expected = vm.runInNewContext(script + ';result');
    const scripts = inlineScripts(bundled(script)).filter(({ type }) => type === '');
    const page = scripts[2 + PAGE_SCRIPTS.indexOf('page.js')].text;
    assert.equal(page.includes('dropped') || page.includes('a block'), false, page);
    // Through JSON: the two contexts' arrays have prototypes of their own.
    assert.equal(JSON.stringify(vm.runInNewContext(page + ';result')), JSON.stringify(expected));
  });

  test("every script of the build's page parses, and each file is where index.html puts it", () => {
    const page = bundled(null);
    const scripts = inlineScripts(page);
    const [opening, firstWorker, ...running] = scripts.filter(({ type }) => type === '');
    // The link is read first; the worker's source and the module come
    // before the script that starts the worker, and that one before the
    // page's other scripts.
    assert.deepEqual(scripts.map(({ type }) => type),
      ['', 'text/plain', 'text/plain', '', ...PAGE_SCRIPTS.map(() => '')]);
    const worker = scripts[1];
    for (const { text } of [worker, opening, firstWorker, ...running]) assert.doesNotThrow(() => new vm.Script(text));
    assert.match(worker.text, /function openPrologSession\(/);
    assert.match(opening.text, /const linkParams = /);
    assert.match(firstWorker.text, /new Worker\(/);
    assert.equal(page.includes('@LONGEST_LINK_TEXT@'), false);
    // Each script inline holds what its file declares first.
    for (const [k, name] of PAGE_SCRIPTS.entries()) {
      const declared = readFileSync(path.join(moduleDir, name), 'utf8').match(/^(?:const|function|async function) \w+/m)[0];
      assert.ok(running[k].text.includes(declared), `${name}: ${declared}`);
    }
    assert.equal(page.includes('<link rel="stylesheet"'), false);
    assert.equal(page.includes('<script src='), false);
  });
});
