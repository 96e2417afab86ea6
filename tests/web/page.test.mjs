// The page in headless Chromium, as a person uses it: the single-file page
// opened from disk, and the plain page served over HTTP. Every test runs in
// a browser context of its own, whose storage no other test sees. Any
// console error or warning, exception or log error of the page or its
// worker fails the test it happens in.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createDeflateRaw, deflateRawSync, inflateRawSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { BROWSER_MISSING, launchChromium } from './chromium.mjs';
import { AXE_SOURCE, AXE_MISSING } from './axe.mjs';
import { DEEPEST_GOALS, DEEP_TRANSCRIPTS } from './deepest.mjs';
import { NOTE_PREFIX, mistakes } from './mistakes.mjs';

const source = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const buildDir = process.env.PROLOG_WEB_BUILD ?? path.join(source, 'build-web');
const singleFile = `file://${buildDir}/index.html`;
const BANNER = 'Interactive PROLOG runtime\n';
const PARENTS = '?- parent(X, Y).\nX = john, Y = mary.\nX = mary, Y = susan.\nX = susan, Y = anna.\n?- ';
// 3^30 tries: no machine ends it, so a test that stops it never races it.
const LONG = Array.from({ length: 30 }, (_, i) => `parent(A${i}, B${i})`).join(', ') + ', fail';
const TIMEOUT_MS = 180000;

// The console's text: what the program wrote and the lines typed, the
// notes beside them left out, as the native program's standard output
// holds it; and the same with each note shown as [[note]].
const shownNodes = `[...document.getElementById('output').childNodes]
  .flatMap((node) => (node.classList?.contains('chunk') ? [...node.childNodes] : [node]))`;
const shownText = `${shownNodes}
  .filter((node) => !node.classList?.contains('note')).map((node) => node.textContent).join('')`;
const markedText = `${shownNodes}
  .map((node) => (node.classList?.contains('note') ? '[[' + node.textContent + ']]' : node.textContent))
  .join('')`;
const statusText = `document.getElementById('status').textContent`;
const lineValue = `document.getElementById('line').value`;

// Without the library that drives it, every test of the browser says it
// is skipped, and why.
const inBrowser = (timeout) => ({ timeout, skip: BROWSER_MISSING || false });

let browser;
before(async () => {
  if (!BROWSER_MISSING) browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

// Opens `url` in a new tab of a context of its own and runs `use` on the
// tab and the context (for more tabs); fails on any problem of any tab.
// `options` are those of the first tab (chromium.mjs, open).
async function withPage(url, use, options = {}) {
  const context = await browser.newContext();
  const tabs = [];
  const open = async (address, tabOptions = {}) => {
    const tab = await browser.open(address, context, tabOptions);
    tabs.push(tab);
    return tab;
  };
  try {
    await use(await open(url, options), open);
    for (const tab of tabs) assert.deepEqual(tab.problems, []);
  } finally {
    for (const tab of tabs) await tab.close();
    await browser.disposeContext(context);
  }
}

// Waits until the page waits for a line again (or the session has ended),
// and returns its output.
async function settled(tab) {
  await tab.waitFor(`!document.getElementById('restart').disabled`, 60000);
  return tab.evaluate(shownText);
}

async function startTyping(tab, text) {
  await tab.waitFor(`document.activeElement === document.getElementById('line') &&
    !document.getElementById('line').readOnly`);
  await tab.typeText(text);
  await tab.press('Enter');
}

async function typeLine(tab, text) {
  await startTyping(tab, text);
  return settled(tab);
}

// Pastes `text` (escapes as a JavaScript string spells them) into the line,
// as the clipboard would.
async function paste(tab, text) {
  await tab.evaluate(`(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '${text}');
    document.getElementById('line').dispatchEvent(new ClipboardEvent('paste',
      { clipboardData: data, bubbles: true, cancelable: true }));
  })()`);
}

// Reloads the tab once what it shows is kept, and waits for the session to
// be taken up: what the console showed comes back, then the banner and a
// prompt on a line of their own. Returns what the console showed before.
async function reloaded(tab) {
  const before = await settled(tab);
  await tab.reload();
  const kept = before.endsWith('\n') ? before : `${before}\n`;
  await tab.waitFor(`${shownText} === ${JSON.stringify(kept + BANNER)} + '?- ' &&
    !document.getElementById('restart').disabled`);
  return before;
}

async function restart(tab) {
  await tab.evaluate(`document.getElementById('restart').click()`);
  await tab.waitFor(`${shownText}.endsWith('${BANNER.trim()}\\n?- ') &&
    !document.getElementById('restart').disabled`);
}

// Starts a long query and clicks Stop once it has run a while. Resolves
// with the milliseconds from the click until the page shows the prompt
// after "interrupted.", measured in the page.
async function stopAfter(tab, query, runMs = 400) {
  await startTyping(tab, query);
  await tab.waitFor(`!document.getElementById('stop').disabled`);
  await new Promise((resolve) => setTimeout(resolve, runMs));
  assert.equal(await tab.evaluate(`document.getElementById('stop').disabled`), false, 'still running');
  return tab.evaluate(`new Promise((resolve, reject) => {
    const output = document.getElementById('output');
    const start = performance.now();
    const seen = () => output.textContent.endsWith('interrupted.\\n?- ');
    const watch = new MutationObserver(() => {
      if (!seen()) return;
      watch.disconnect();
      resolve(performance.now() - start);
    });
    watch.observe(output, { childList: true, subtree: true, characterData: true });
    // A worker that never answers fails the test here, not at its limit.
    setTimeout(() => reject(new Error('no "interrupted." within 10 s of Stop')), 10000);
    document.getElementById('stop').click();
  })`);
}

// The console's text a transcript case gives in the page: the runtime's
// bytes with CR LF shown as line ends, and each line typed echoed after
// its prompt. The page has no end of input, so it stops there.
function pageText(script) {
  let text = '';
  for (const step of script.steps) {
    text += step.before;
    if (step.input === null) return text.replaceAll('\r\n', '\n');
    text += Buffer.from(step.input).toString('latin1');
  }
  return (text + script.after).replaceAll('\r\n', '\n');
}

describe('the single-file page, opened from disk', inBrowser(10 * TIMEOUT_MS), () => {
  test('a query typed in shows its answers, and Up recalls it', async () => {
    await withPage(singleFile, async (tab) => {
      await tab.waitFor(`${shownText} === '${BANNER.trim()}\\n?- '`);
      const shown = await typeLine(tab, 'parent(X, Y).');
      assert.equal(shown, BANNER + PARENTS);
      await typeLine(tab, 'ancestor(john, anna).');
      await tab.press('ArrowUp');
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), 'parent(X, Y).');
      await tab.press('ArrowDown');
      assert.equal(await tab.evaluate(lineValue), 'ancestor(john, anna).');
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

  test('terms as deep as the heaps allow are answered with the bytes the program writes', async () => {
    await withPage(singleFile, async (tab) => {
      for (const { name, script } of DEEP_TRANSCRIPTS) {
        await restart(tab);
        const start = (await tab.evaluate(shownText)).length - BANNER.length - 3;
        for (const step of script.steps) {
          if (step.input === null) break;
          await typeLine(tab, Buffer.from(step.input).toString('latin1').replace(/\n$/, ''));
        }
        const shown = (await tab.evaluate(shownText)).slice(start);
        assert.ok(shown === pageText(script), `${name}: ${shown.slice(-300)}`);
        assert.equal(await tab.evaluate(statusText), '', name);
      }
    });
  });

  test('the deepest goals are answered', async () => {
    await withPage(singleFile, async (tab) => {
      for (const deep of DEEPEST_GOALS) {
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
});

// The fenced blocks of the page's guide, in order: { kind, text }.
function guideBlocks() {
  const guide = readFileSync(path.join(source, 'docs/web.md'), 'utf8');
  return [...guide.matchAll(/^```(\w*)\n([\s\S]*?)^```$/gm)]
    .map(([, kind, text]) => ({ kind, text }));
}

// Each example link of the guide is followed by the session it shows: opened,
// the page shows that session after the banner, as it does typed in.
describe("the guide's examples", inBrowser(4 * TIMEOUT_MS), () => {
  const blocks = guideBlocks();
  const examples = blocks.flatMap((block, k) => (block.kind === 'text' &&
    block.text.startsWith('index.html?') && blocks[k + 1]?.kind === 'session'
    ? [{ link: block.text.trim(), session: blocks[k + 1].text }] : []));

  test('every example link is followed by the session it shows', () => {
    assert.ok(examples.length > 0);
    for (const { link, session } of examples) {
      const typed = session.split('\n').filter((text) => text.startsWith('?- '));
      const carried = new URLSearchParams(link.slice(link.indexOf('?'))).getAll('q');
      assert.deepEqual(carried.map((text) => `?- ${text}`), typed, link);
    }
  });

  test('a link opened and its queries typed give the session the guide shows', async () => {
    for (const { link, session } of examples) {
      const expected = `${BANNER}${session}?- `;
      await withPage(singleFile.replace('index.html', link), async (tab) => {
        assert.equal(await tab.waitFor(`${shownText}.length >= ${expected.length} && ${shownText}`), expected);
      });
      await withPage(singleFile, async (tab) => {
        for (const text of session.split('\n').filter((each) => each.startsWith('?- '))) {
          await typeLine(tab, text.slice(3));
        }
        assert.equal(await tab.evaluate(shownText), expected);
      });
    }
  });
});

describe('Stop', inBrowser(10 * TIMEOUT_MS), () => {
  test('ends the query as Ctrl-C does, within half a second, and every fact stays', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(likes(a, b)).');
      const took = await stopAfter(tab, `assert(mine(1)), ${LONG}, assert(mine(2)).`);
      assert.ok(took < 500, `${took} ms`);
      const shown = await settled(tab);
      assert.ok(shown.endsWith(`${LONG}, assert(mine(2)).\ninterrupted.\n?- `), shown.slice(-120));
      assert.match(await tab.evaluate(statusText), /^Stopped, as Ctrl-C stops a query/);
      assert.match(await typeLine(tab, 'likes(X, Y).'), /\?- likes\(X, Y\)\.\nX = a, Y = b\.\n\?- $/);
      assert.match(await typeLine(tab, 'mine(X).'), /\?- mine\(X\)\.\nX = 1\.\n\?- $/);
      assert.match(await typeLine(tab, 'parent(john, X).'), /X = mary\.\n\?- $/);
    });
  });

  test('keeps exactly the facts the query asserted before it stopped', async () => {
    // A tick every 3^10 tries of the inner parents: written, then asserted;
    // 3^20 ticks in all, so the query is still running when it is stopped.
    const inner = Array.from({ length: 10 }, (_, i) => `parent(C${i}, D${i})`).join(', ');
    const outer = Array.from({ length: 20 }, (_, i) => `parent(A${i}, B${i})`).join(', ');
    await withPage(singleFile, async (tab) => {
      await stopAfter(tab, `${outer}, writeln(tick), assert(tick), ${inner}, fail.`, 1500);
      const shown = await settled(tab);
      const written = shown.split('\n').filter((line) => line === 'tick').length;
      const counted = await typeLine(tab, 'tick, write(t), fail.');
      const facts = counted.slice(counted.lastIndexOf('fail.\n') + 'fail.\n'.length).indexOf('false.');
      assert.ok(facts > 0, counted.slice(-200));
      assert.ok(written === facts || written === facts + 1, `${written} ticks written, ${facts} asserted`);
    });
  });

  test('puts "interrupted." on a line of its own, and drops the lines typed ahead', async () => {
    await withPage(singleFile, async (tab) => {
      await stopAfter(tab, `write(partial), ${LONG}.`);
      const shown = await settled(tab);
      assert.ok(shown.endsWith('\npartial\ninterrupted.\n?- '), JSON.stringify(shown.slice(-100)));
      await startTyping(tab, `writeln(whole), ${LONG}.`);
      await tab.waitFor(`!document.getElementById('stop').disabled`);
      await paste(tab, 'assert(ahead).\\n');
      await tab.waitFor(`${shownText}.endsWith('\\nwhole\\n')`);
      await tab.evaluate(`document.getElementById('stop').click()`);
      await tab.waitFor(`${shownText}.endsWith('interrupted.\\n?- ')`);
      assert.ok((await settled(tab)).endsWith(`\nwhole\ninterrupted.\n?- `));
      assert.match(await typeLine(tab, 'ahead.'), /\?- ahead\.\nfalse\.\n\?- $/);
    });
  });
});

// Queries that run a while, or write a lot: the console shows what they
// write as it comes, keeps the newest of it, and stays at its end.
describe('Long queries', inBrowser(4 * TIMEOUT_MS), () => {
  const MAX_SHOWN_CHARS = 2000000;
  const atEnd = `(() => {
    const view = document.getElementById('console');
    return view.scrollHeight > view.clientHeight &&
      view.scrollTop + view.clientHeight >= view.scrollHeight - 2;
  })()`;

  test('what a query writes shows as it comes, not only at its end', async () => {
    // Each parent's name; after mary's the query runs on until stopped.
    const query = `parent(X, Y), writeln(X), X = mary, ${LONG}.`;
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      await startTyping(tab, query);
      await tab.waitFor(`${shownText}.endsWith('${query}\\njohn\\nmary\\n') &&
        !document.getElementById('stop').disabled`);
      await tab.evaluate(`document.getElementById('stop').click()`);
      assert.ok((await settled(tab)).endsWith(`${query}\njohn\nmary\ninterrupted.\n?- `));
    });
  });

  test('a query that writes more than the console keeps leaves the newest output, at the end of the view', async () => {
    // 3^10 pieces of 40 characters: 2.36 million in all, in one line, or
    // in lines that the console seals into blocks as they come.
    const inner = Array.from({ length: 10 }, (_, i) => `parent(C${i}, D${i})`).join(', ');
    const piece = '0123456789'.repeat(4);
    const WRITERS = [['write', piece], ['writeln', `${piece}\n`]];
    for (const [writer, written] of WRITERS) {
      const query = `${inner}, ${writer}('${piece}'), fail.`;
      await withPage(singleFile, async (tab) => {
        await settled(tab);
        const shown = await typeLine(tab, query);
        const whole = `${BANNER}?- ${query}\n${written.repeat(3 ** 10)}false.\n?- `;
        assert.ok(shown === whole.slice(-MAX_SHOWN_CHARS),
          `${writer}: ${shown.length} characters shown, starting ${JSON.stringify(shown.slice(0, 50))}`);
        await tab.waitFor(atEnd, 5000);
        assert.match(await typeLine(tab, 'parent(john, X).'), /\?- parent\(john, X\)\.\nX = mary\.\n\?- $/);
        await tab.waitFor(atEnd, 5000);
      });
    }
  });
});

describe('Kept in the browser', inBrowser(10 * TIMEOUT_MS), () => {
  test('the facts and the recall list come back after a reload and in a new tab', async () => {
    await withPage(singleFile, async (tab, open) => {
      await typeLine(tab, 'assert(likes(a, b)), assert(likes(c, d)).');
      await typeLine(tab, 'retract(likes(a, b)).');
      await reloaded(tab);
      assert.match(await tab.evaluate(statusText), /facts of your last session are back/);
      assert.match(await typeLine(tab, 'likes(X, Y).'), /\?- likes\(X, Y\)\.\nX = c, Y = d\.\n\?- $/);
      await tab.press('ArrowUp');
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), 'retract(likes(a, b)).');
      const other = await open(singleFile);
      assert.match(await typeLine(other, 'likes(X, Y).'), /X = c, Y = d\.\n\?- $/);
    });
  });

  // The page saves once it is idle after a query; here it is never idle,
  // so only leaving the page saves: a reload still finds the newest facts.
  test('a reload gives back exactly the newest facts while the save waits', async () => {
    const neverIdle = 'window.requestIdleCallback = () => 0;';
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(likes(a, b)), assert(likes(c, d)).');
      assert.equal(await tab.evaluate(`localStorage.length`), 0, 'saved before the page was idle');
      await typeLine(tab, 'retract(likes(a, b)), assert(likes(e, f)).');
      await reloaded(tab);
      assert.match(await typeLine(tab, 'likes(X, Y).'), /\?- likes\(X, Y\)\.\nX = c, Y = d\.\nX = e, Y = f\.\n\?- $/);
    }, { beforeLoad: neverIdle });
  });

  // Another tab finds every fact of a long run of queries without a reload
  // of this one: the saves that waited for the page to be idle were made.
  test('a long run of queries is saved, and another tab finds its every fact', async () => {
    const facts = Array.from({ length: 150 }, (_, i) => `q=${encodeURIComponent(`assert(n(${i})).`)}`);
    await withPage(`${singleFile}?${facts.join('&')}`, async (tab, open) => {
      await tab.waitFor(`localStorage.getItem('prolog_runtime.session') !== null`, 60000);
      await tab.waitFor(`${shownText}.endsWith('assert(n(149)).\\ntrue.\\n?- ')`, 60000);
      await tab.waitFor(`!keeping.saveDue`, 60000);
      const other = await open(singleFile);
      assert.match(await typeLine(other, 'n(X), X >= 148.'), /\?- n\(X\), X >= 148\.\nX = 148\.\nX = 149\.\n\?- $/);
    });
  });

  test('Restart starts empty and clears what was kept', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(likes(a, b)).');
      await restart(tab);
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), '');
      assert.equal(await reloaded(tab), `${BANNER}?- `, 'Restart empties the console');
      assert.equal(await tab.evaluate(statusText), '');
      assert.match(await typeLine(tab, 'likes(X, Y).'), /\?- likes\(X, Y\)\.\nfalse\.\n\?- $/);
    });
  });

  test('Copy link gives a link that rebuilds the facts and runs the last line', async () => {
    let link;
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(n(1)), assert(likes(a, "b c")).');
      await typeLine(tab, 'assert(n(2)), n(X).');
      await tab.evaluate(`document.getElementById('copy-link').click()`);
      link = await tab.waitFor(`document.getElementById('link').value`);
      assert.match(link, /^file:\/\/.*index\.html\?s=[A-Za-z0-9_-]+&q=assert\(n\(2\)\)/);
    });
    // Opened where nothing of that session is kept.
    await withPage(link, async (linked) => {
      const shown = await linked.waitFor(`${shownText}.includes('X = 2.\\n?- ') && ${shownText}`);
      assert.equal(shown, `${BANNER}?- assert(n(2)), n(X).\nX = 1.\nX = 2.\n?- `);
      assert.equal(await linked.evaluate('location.search'), '');
      assert.match(await typeLine(linked, 'likes(a, X).'), /X = "b c"\.\n\?- $/);
      await linked.reload();
      assert.match(await typeLine(linked, 'n(X).'), /\?- n\(X\)\.\nX = 1\.\nX = 2\.\n\?- $/);
    });
  });
});

describe('Pasting', inBrowser(10 * TIMEOUT_MS), () => {
  test('several lines pasted at once are answered in turn, as if typed one by one', async () => {
    await withPage(singleFile, async (tab) => {
      await tab.waitFor(`document.activeElement === document.getElementById('line')`);
      await tab.typeText('parent(jo');
      await paste(tab, 'hn, X).\\r\\nassert(seen).\\nseen.\\nparent(ma');
      await tab.waitFor(`${shownText}.includes('?- seen.\\ntrue.\\n?- ') && !document.getElementById('restart').disabled`);
      assert.equal(await tab.evaluate(shownText),
        `${BANNER}?- parent(john, X).\nX = mary.\n?- assert(seen).\ntrue.\n?- seen.\ntrue.\n?- `);
      assert.equal(await tab.evaluate(lineValue), 'parent(ma');
      await tab.typeText('ry, X).\nparent(susan, X).\n');
      await tab.waitFor(`${shownText}.endsWith('X = anna.\\n?- ') && !document.getElementById('restart').disabled`);
      assert.ok((await tab.evaluate(shownText)).endsWith(
        '?- parent(mary, X).\nX = susan.\n?- parent(susan, X).\nX = anna.\n?- '));
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), 'parent(susan, X).');
    });
  });
});

// What every visitor meets: a loading state, the keyboard, a screen reader,
// a phone.
describe('For every visitor', inBrowser(6 * TIMEOUT_MS), () => {
  const SIZES = [
    { name: 'desktop', viewport: { width: 1280, height: 800 }, picture: 'web.png' },
    { name: 'phone', viewport: { width: 390, height: 844, mobile: true }, picture: 'web-phone.png' },
  ];

  test('until the runtime answers the page says it is loading, and Stop is off', async () => {
    // A worker that never answers holds the page where a slow one leaves it.
    const silentWorker = `window.Worker = class { postMessage() {} terminate() {} };`;
    await withPage(singleFile, async (tab) => {
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.deepEqual(await tab.evaluate(`(() => {
        const loading = document.getElementById('loading');
        return [loading?.checkVisibility() && loading.textContent,
          document.getElementById('console').getAttribute('aria-busy'),
          document.getElementById('stop').disabled, document.getElementById('line').readOnly];
      })()`), ['Loading the runtime…', 'true', true, true]);
    }, { beforeLoad: silentWorker });
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      assert.deepEqual(await tab.evaluate(`[document.getElementById('loading'),
        document.getElementById('console').hasAttribute('aria-busy'),
        document.getElementById('stop').disabled]`), [null, false, true]);
    });
  });

  test('Escape stops a running query as Stop does', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(likes(a, b)).');
      await startTyping(tab, `write(partial), ${LONG}.`);
      await tab.waitFor(`${shownText}.endsWith('\\npartial')`);
      await tab.press('Escape');
      await tab.waitFor(`${shownText}.endsWith('\\npartial\\ninterrupted.\\n?- ')`, 5000);
      assert.equal(await tab.evaluate(`document.getElementById('stop').disabled`), true);
      assert.match(await typeLine(tab, 'likes(X, Y).'), /X = a, Y = b\.\n\?- $/);
    });
  });

  test('on a first visit the help shows, and its examples run with Tab and Enter, with a focus ring', async () => {
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      assert.equal(await tab.evaluate(`document.getElementById('help').open`), true);
      assert.match(await tab.evaluate(`document.getElementById('line').placeholder`), /parent\(X, Y\)\./);
      const ring = (selector) => `(() => {
        const style = getComputedStyle(document.querySelector('${selector}'));
        return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
      })()`;
      assert.equal(await tab.evaluate(ring('#console')), true, 'the line, focused, rings the console');
      const firstExample = `document.querySelector('#examples button')`;
      for (let presses = 0; !(await tab.evaluate(`document.activeElement === ${firstExample}`)); ++presses) {
        assert.ok(presses < 20, 'Tab reaches the first example');
        await tab.press('Tab');
      }
      assert.equal(await tab.evaluate(ring('#examples button:focus')), true, 'the focused example has a ring');
      await tab.press('Enter');
      await tab.waitFor(`${shownText}.endsWith('X = susan, Y = anna.\\n?- ')`);
      assert.equal(await settled(tab), BANNER + PARENTS);
      await tab.reload();
      await settled(tab);
      assert.equal(await tab.evaluate(`document.getElementById('help').open`), false, 'a later visit');
    });
  });

  test('on a phone, Run and the recall buttons work by touch, every control at least 44 px', async () => {
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      const tap = (id) => tab.evaluate(`document.getElementById('${id}').click()`);
      await tab.typeText('parent(john, X).');
      await tap('run');
      assert.match(await settled(tab), /\?- parent\(john, X\)\.\nX = mary\.\n\?- $/);
      await tab.typeText('parent(mary, X).');
      await tap('run');
      await settled(tab);
      await tap('earlier');
      await tap('earlier');
      assert.equal(await tab.evaluate(lineValue), 'parent(john, X).');
      await tap('later');
      assert.equal(await tab.evaluate(lineValue), 'parent(mary, X).');
      const small = await tab.evaluate(`[...document.querySelectorAll('button, summary')]
        .filter((control) => control.checkVisibility())
        .map((control) => [control.id || control.textContent, control.getBoundingClientRect()])
        .filter(([, box]) => box.width < 44 || box.height < 44)
        .map(([name, box]) => name + ': ' + box.width + 'x' + box.height)`);
      assert.deepEqual(small, []);
    }, { viewport: SIZES[1].viewport });
  });

  for (const { name, viewport, picture } of SIZES) {
    test(`an accessibility engine finds no violation at ${viewport.width}x${viewport.height} (${name}), pictured in artifacts/${picture}`, async (t) => {
      await withPage(singleFile, async (tab) => {
        await settled(tab);
        await typeLine(tab, 'parent(X, Y).');
        await typeLine(tab, 'assert(parent(anna, bob)), ancestor(X, bob).');
        assert.equal(await tab.evaluate(`document.getElementById('output').getAttribute('role')`), 'log',
          'answers are announced');
        mkdirSync(path.join(buildDir, 'artifacts'), { recursive: true });
        writeFileSync(path.join(buildDir, 'artifacts', picture), await tab.screenshot());
        if (AXE_MISSING) {
          t.skip(`skipped the accessibility engine: ${AXE_MISSING}`);
          return;
        }
        await tab.evaluate(AXE_SOURCE);
        const violations = await tab.evaluate(`axe.run(document).then(({ violations }) =>
          violations.map(({ id, nodes }) => id + ': ' + nodes.map((node) => node.target.join(' ')).join(', ')))`);
        assert.deepEqual(violations, []);
      }, { viewport });
    });
  }
});

// What the page is handed from outside: links anyone can send, storage
// that is full, another tab of the page, a kept image that is damaged.
describe('What the page is handed', inBrowser(10 * TIMEOUT_MS), () => {
  const KEPT_KEY = 'prolog_runtime.session';
  const isKept = `localStorage.getItem('${KEPT_KEY}') !== null`;
  const LINK_REFUSED = /^The link's session could not be taken up .* left as it was\.$/;
  const KEPT_REFUSED = /^The session kept in this browser could not be taken up/;

  // A link's s= text whose session inflates to `bytes` zero bytes.
  async function inflatingTo(bytes) {
    const deflate = createDeflateRaw({ level: 9 });
    const pieces = [];
    deflate.on('data', (piece) => pieces.push(piece));
    const done = new Promise((resolve) => deflate.on('end', resolve));
    const zeros = Buffer.alloc(1 << 20);
    for (let at = 0; at < bytes; at += zeros.length) {
      if (!deflate.write(zeros)) await new Promise((resolve) => deflate.once('drain', resolve));
    }
    deflate.end();
    await done;
    return Buffer.concat(pieces).toString('base64url');
  }

  test('a link whose session cannot be taken up says so, runs its queries, and leaves the kept session', async (t) => {
    await withPage(singleFile, async (tab, open) => {
      await typeLine(tab, 'assert(mine(1)).');
      await tab.waitFor(isKept);
      await tab.evaluate(`document.getElementById('copy-link').click()`);
      const good = new URL(await tab.waitFor(`document.getElementById('link').value`)).searchParams.get('s');
      // The packed image's first byte is its signature's lowest: another
      // version's differs there.
      const packed = inflateRawSync(Buffer.from(good, 'base64url'));
      packed[0] ^= 1;
      const LINKS = [
        ['a session that inflates to 1 GiB', await inflatingTo(1 << 30)],
        ['no base64', 'not*base64'],
        ['empty', ''],
        ['deflated, but no packed image', deflateRawSync(Buffer.from('hello')).toString('base64url')],
        ['cut short', good.slice(0, good.length >> 1)],
        ['made by another version', deflateRawSync(packed).toString('base64url')],
      ];
      for (const [name, s] of LINKS) {
        const link = `${singleFile}?s=${s}&q=${encodeURIComponent('mine(X).')}`;
        // When the page's scripts begin to run (the first reads the
        // address into linkParams), and when it says the link is refused,
        // in the page's own time: Chromium takes seconds over an address
        // of a million characters before any script of a page runs.
        const linked = await open(link, {
          loadMs: 300000,
          beforeLoad: `new MutationObserver(() => {
            const status = document.getElementById('status');
            if (typeof linkParams !== 'undefined' && !window.scriptsAt) window.scriptsAt = performance.now();
            if (status?.textContent.startsWith("The link's") && !window.refusedAt) window.refusedAt = performance.now();
          }).observe(document, { childList: true, subtree: true, characterData: true });`,
        });
        const shown = await linked.waitFor(`${shownText}.endsWith('mine(X).\\nfalse.\\n?- ') && ${shownText}`, 60000);
        assert.equal(shown, `${BANNER}?- mine(X).\nfalse.\n?- `, name);
        assert.match(await linked.evaluate(statusText), LINK_REFUSED, name);
        const took = await linked.evaluate('window.refusedAt - window.scriptsAt');
        t.diagnostic(`${name} (${s.length} characters): refused ${Math.round(took)} ms after the page's scripts began`);
      }
      // The kept session is as it was, though the link's queries ran.
      const later = await open(singleFile);
      assert.match(await typeLine(later, 'mine(X).'), /\?- mine\(X\)\.\nX = 1\.\n\?- $/);
    });
  });

  test('storage that is full is said at once, the session goes on, and a reload claims only what was kept', async () => {
    await withPage(singleFile, async (tab) => {
      assert.equal(await tab.evaluate(`document.getElementById('status').getAttribute('role')`), 'status');
      await typeLine(tab, 'assert(n(1)).');
      await tab.waitFor(isKept);
      // Fills what the browser lets the page keep, to the last character.
      await tab.evaluate(`(() => {
        for (let size = 1 << 22, k = 0; size >= 1; ) {
          try {
            localStorage.setItem('filler' + k++, 'x'.repeat(size));
          } catch {
            size >>= 1;
          }
        }
      })()`);
      // A fact larger than the room left: the image kept cannot grow.
      await typeLine(tab, `assert(n(2)), assert(big("${'x'.repeat(3000)}")).`);
      await tab.waitFor(`${statusText}.startsWith('This browser refused to keep the session')`);
      assert.match(await typeLine(tab, 'n(X).'), /\?- n\(X\)\.\nX = 1\.\nX = 2\.\n\?- $/);
      await tab.reload();
      await settled(tab);
      // What comes back is what was kept before the refusal, said to be
      // so, or nothing.
      const status = await tab.evaluate(statusText);
      const facts = await typeLine(tab, 'n(X).');
      const CLAIMS = [
        [/^The facts this browser last let the page keep are back; those made after it refused/, /\?- n\(X\)\.\nX = 1\.\n\?- $/],
        [/^$/, /\?- n\(X\)\.\nfalse\.\n\?- $/],
      ];
      const claim = CLAIMS.find(([said]) => said.test(status));
      assert.ok(claim, status);
      assert.match(facts, claim[1]);
      // Room again: the next change is kept, and said to be.
      await tab.evaluate(`Object.keys(localStorage).filter((key) => key.startsWith('filler'))
        .forEach((key) => localStorage.removeItem(key))`);
      await typeLine(tab, 'assert(n(3)).');
      await tab.waitFor(`!${statusText}.startsWith('This browser refused')`);
      await tab.reload();
      await settled(tab);
      assert.match(await tab.evaluate(statusText), /facts of your last session are back/);
      assert.match(await typeLine(tab, 'n(X).'), /X = 3\.\n\?- $/);
    });
  });

  test('a line longer than the runtime reads at once is answered but not recalled', async () => {
    await withPage(singleFile, async (tab) => {
      const long = `X = "${'x'.repeat(5000)}".`;
      await typeLine(tab, 'parent(john, X).');
      await paste(tab, `${long}\\n`);
      await tab.waitFor(`${shownText}.endsWith('?- ') && ${shownText}.includes('syntax_error') && !document.getElementById('restart').disabled`);
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), 'parent(john, X).');
      await tab.waitFor(`localStorage.getItem('${KEPT_KEY}.recall') === '["parent(john, X)."]'`);
    });
  });

  test('another tab that changes the kept session is told of, and its person chooses', async () => {
    await withPage(singleFile, async (first, open) => {
      await typeLine(first, 'assert(t(1)).');
      await first.waitFor(isKept);
      const second = await open(singleFile);
      await typeLine(second, 'assert(t(2)).');
      await first.waitFor(`!document.getElementById('other-tab').hidden`);
      assert.match(await first.evaluate(statusText), /^Another tab of this page has changed the session/);
      // Until the first tab's person chooses, it keeps nothing over the other's.
      await typeLine(first, 'assert(t(3)).');
      const third = await open(singleFile);
      assert.match(await typeLine(third, 't(X).'), /\?- t\(X\)\.\nX = 1\.\nX = 2\.\n\?- $/);
      await first.evaluate(`document.getElementById('take-other').click()`);
      await first.waitFor(`document.getElementById('other-tab').hidden && ${shownText}.endsWith('${BANNER.trim()}\\n?- ')`);
      assert.match(await typeLine(first, 't(X).'), /\?- t\(X\)\.\nX = 1\.\nX = 2\.\n\?- $/);
      // The other way: the first tab keeps its own, and the second is told.
      await typeLine(second, 'assert(t(4)).');
      await first.waitFor(`!document.getElementById('other-tab').hidden`);
      await first.evaluate(`document.getElementById('keep-this').click()`);
      await second.waitFor(`!document.getElementById('other-tab').hidden`);
      const fourth = await open(singleFile);
      assert.match(await typeLine(fourth, 't(X).'), /\?- t\(X\)\.\nX = 1\.\nX = 2\.\n\?- $/);
    });
  });

  test('every kept image that cannot be taken up gets the same message', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(k(1)).');
      await tab.waitFor(isKept);
      const good = await tab.evaluate(`localStorage.getItem('${KEPT_KEY}')`);
      const bytes = Buffer.from(good, 'base64');
      const KEPT = [
        ['no base64', 'not*base64'],
        ['empty', ''],
        ['shorter than a packed image', 'AAAA'],
        ['cut inside a record', bytes.subarray(0, 12).toString('base64')],
        ['another version', Buffer.concat([Buffer.from([bytes[0] ^ 1]), bytes.subarray(1)]).toString('base64')],
      ];
      for (const [name, text] of KEPT) {
        // Kept, and left as it is when the page is left, so that the reload
        // finds it: in one step, so that no save due from the last line
        // comes between.
        await tab.evaluate(`localStorage.setItem('${KEPT_KEY}', ${JSON.stringify(text)});
          Storage.prototype.setItem = Storage.prototype.removeItem = () => {}`);
        await tab.reload();
        await settled(tab);
        assert.match(await tab.evaluate(statusText), KEPT_REFUSED, name);
        assert.match(await typeLine(tab, 'k(X).'), /\?- k\(X\)\.\nfalse\.\n\?- $/, name);
      }
    });
  });
});

describe('The console after a reload', inBrowser(4 * TIMEOUT_MS), () => {
  test('a reload shows what the console showed before the new prompt; Clear and Restart empty it', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'parent(X, Y).');
      await typeLine(tab, 'writeln(hello), assert(seen).');
      const before = await reloaded(tab);
      assert.ok(before.startsWith(BANNER + PARENTS), before);
      await tab.evaluate(`document.getElementById('clear').click()`);
      assert.equal(await tab.evaluate(shownText), '?- ');
      assert.match(await typeLine(tab, 'seen.'), /^\?- seen\.\ntrue\.\n\?- $/);
      assert.equal(await reloaded(tab), '?- seen.\ntrue.\n?- ');
      await restart(tab);
      assert.equal(await tab.evaluate(shownText), `${BANNER}?- `);
    });
  });

  test('of a console fuller than the page keeps, the newest 100 000 characters come back', async () => {
    // 3^9 lines of 20 characters: 393 660 in all.
    const inner = Array.from({ length: 9 }, (_, i) => `parent(C${i}, D${i})`).join(', ');
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, `${inner}, writeln('0123456789abcdefghi'), fail.`);
      const before = await tab.evaluate(shownText);
      await tab.reload();
      const after = await tab.waitFor(`${shownText}.endsWith('${BANNER.trim()}\\n?- ') &&
        !document.getElementById('restart').disabled && ${shownText}`);
      assert.equal(after, `${before.slice(-100000)}\n${BANNER}?- `);
    });
  });
});

// Faults of the page's script that once passed every test.
describe('The typed lines and the console, in detail', inBrowser(4 * TIMEOUT_MS), () => {
  test('Up, then Down back to the bottom, gives back the line being typed; a line entered twice is recalled once', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'parent(john, X).');
      await typeLine(tab, 'true.');
      await typeLine(tab, 'true.');
      await tab.typeText('parent(ma');
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), 'true.');
      await tab.press('ArrowUp');
      assert.equal(await tab.evaluate(lineValue), 'parent(john, X).');
      await tab.press('ArrowDown');
      await tab.press('ArrowDown');
      assert.equal(await tab.evaluate(lineValue), 'parent(ma');
    });
  });

  test("a link's queries after halt. do not run in the session Restart starts", async () => {
    await withPage(`${singleFile}?q=halt.&q=assert(after).&q=writeln(ran).`, async (tab) => {
      await tab.waitFor(`${statusText}.includes('exit code 0')`);
      await restart(tab);
      assert.equal(await tab.evaluate(shownText), `${BANNER}?- `);
      assert.match(await typeLine(tab, 'after.'), /^[^]*\?- after\.\nfalse\.\n\?- $/);
    });
  });

  test('a CR that ends one piece of output and the LF that starts the next make one line end', async () => {
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      await tab.evaluate(`showWritten(new TextEncoder().encode('one\\r'));
        showWritten(new TextEncoder().encode('\\ntwo\\r\\n'))`);
      assert.ok((await tab.evaluate(shownText)).endsWith('?- one\ntwo\n'));
    });
  });
});

// The plain page, from a server on the loopback address: the page fetches
// prolog.wasm and compiles it, worker.js loads the glue beside it.
describe('the plain page, served', inBrowser(5 * TIMEOUT_MS), () => {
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

  test('the help links the guides, rendered as pages beside the page', async () => {
    await withPage(`${origin}/index.html`, async (tab) => {
      const links = await tab.evaluate(`[...document.querySelectorAll('#help a')].map((a) => a.href)`);
      assert.deepEqual(links.map((link) => path.basename(link)),
        ['prolog_runtime.html#coming-from-standard-prolog', 'prolog_runtime.html', 'web.html']);
      for (const link of links) assert.equal((await fetch(link)).status, 200, link);
    });
    for (const guide of ['prolog_runtime.html', 'web.html']) {
      assert.ok(readFileSync(path.join(buildDir, guide)).length > 0, `${guide} beside the single-file page`);
    }
  });

  test('a guide opens as a page: headings, tables and code, and its links lead somewhere', async () => {
    for (const guide of ['prolog_runtime.html', 'web.html']) {
      await withPage(`${origin}/${guide}`, async (tab) => {
        const page = await tab.evaluate(`(() => {
          const ids = new Set([...document.querySelectorAll('[id]')].map((element) => element.id));
          const inner = [...document.querySelectorAll('a[href]')].map((a) => new URL(a.href))
            .filter((url) => url.pathname === location.pathname && url.hash);
          return {
            headings: document.querySelectorAll('h1, h2').length,
            tables: document.querySelectorAll('table').length,
            code: document.querySelectorAll('pre code').length,
            raw: /^#+ |\\]\\(#|\`\`\`/m.test(document.body.innerText),
            missing: inner.map((url) => decodeURIComponent(url.hash.slice(1))).filter((id) => !ids.has(id)),
            newcomers: ids.has('coming-from-standard-prolog'),
            back: document.querySelector('nav a')?.getAttribute('href'),
          };
        })()`);
        assert.ok(page.headings > 3 && page.tables > 0 && page.code > 0, JSON.stringify(page));
        assert.equal(page.raw, false, `${guide} shows Markdown as text`);
        assert.deepEqual(page.missing, [], `${guide} links to headings it does not have`);
        assert.equal(page.back, 'index.html');
        if (guide === 'prolog_runtime.html') assert.equal(page.newcomers, true);
      });
    }
  });

  test('a link runs its query', async () => {
    await withPage(`${origin}/index.html?q=parent(X%2C%20Y).`, async (tab) => {
      const shown = await tab.waitFor(`${shownText}.endsWith('anna.\\n?- ') && ${shownText}`);
      assert.equal(shown, BANNER + PARENTS);
    });
  });

  test('Stop and a reload keep the facts', async () => {
    await withPage(`${origin}/index.html`, async (tab) => {
      await typeLine(tab, 'assert(likes(a, b)).');
      await stopAfter(tab, `${LONG}.`);
      await tab.reload();
      assert.match(await typeLine(tab, 'likes(X, Y).'), /\?- likes\(X, Y\)\.\nX = a, Y = b\.\n\?- $/);
    });
  });
});

// The notes a terminal shows on its standard error, in the page: each
// right after the output it belongs to, set apart from it, left out of
// what is copied, and no part of the text the program writes.
describe('Notes', inBrowser(4 * TIMEOUT_MS), () => {
  test('each typed mistake gets its notes beside the answers, which stay as the program writes them', async () => {
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      for (const typed of mistakes()) {
        const before = (await tab.evaluate(markedText)).length;
        await typeLine(tab, typed.text);
        const expected = typed.pieces.map((piece) =>
          (piece.note ? `[[${NOTE_PREFIX}${piece.text}]]` : `${piece.text}\n`)).join('');
        const marked = await tab.evaluate(markedText);
        assert.equal(marked.slice(before), `${typed.text}\n${expected}?- `, typed.text);
        const answers = typed.pieces.filter((piece) => !piece.note).map((piece) => `${piece.text}\n`).join('');
        assert.ok((await tab.evaluate(shownText)).endsWith(`${typed.text}\n${answers}?- `), typed.text);
      }
      // Inside the console's log, which a screen reader announces politely,
      // and apart from the output's own look.
      assert.deepEqual(await tab.evaluate(`(() => {
        const note = document.querySelector('#output .note');
        const style = getComputedStyle(note);
        return [note.closest('[role="log"]')?.id, style.display, style.userSelect,
          style.color === getComputedStyle(document.getElementById('output')).color];
      })()`), ['output', 'block', 'none', false]);
      // Selecting the whole console, to copy it, takes the output and the
      // lines typed alone.
      const copied = await tab.evaluate(`(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('output'));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        return getSelection().toString();
      })()`);
      assert.equal(copied, await tab.evaluate(shownText));
      assert.ok(!copied.includes(NOTE_PREFIX));
    });
  });
});

// Paths a person meets rarely, which no test above reached (as
// tests/web/page_coverage.mjs showed).
describe('Rarer paths', inBrowser(4 * TIMEOUT_MS), () => {
  test("a line deeper than the browser's stack is stopped there, and the session goes on with its facts", async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(kept(1)).');
      // 4094 lists nested in one line: more than Chromium's stack takes.
      await paste(tab, `${'['.repeat(4094)}\\n`);
      await tab.waitFor(`${shownText}.endsWith('stopped: the query went deeper than this browser allows\\n?- ') &&
        !document.getElementById('restart').disabled`, 60000);
      assert.match(await tab.evaluate(statusText), /^That query went deeper than this browser lets a page go/);
      assert.match(await typeLine(tab, 'kept(X).'), /\?- kept\(X\)\.\nX = 1\.\n\?- $/);
    });
  });

  test('the notes shown come back as notes after a reload', async () => {
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'help.');
      await tab.waitFor(`localStorage.getItem('prolog_runtime.session.console')?.includes('help is a predicate')`);
      await tab.reload();
      await settled(tab);
      const notes = await tab.evaluate(`[...document.querySelectorAll('#output .note')].map((note) => note.textContent)`);
      assert.equal(notes.length, 1);
      assert.match(notes[0], /^prolog_runtime: help is a predicate of standard Prolog/);
      assert.ok(!(await tab.evaluate(shownText)).includes('help is a predicate'));
    });
  });

  test('a click on the console puts the focus in the line', async () => {
    await withPage(singleFile, async (tab) => {
      await settled(tab);
      await tab.evaluate(`document.getElementById('restart').focus()`);
      await tab.page.click('#console');
      assert.equal(await tab.evaluate('document.activeElement.id'), 'line');
    });
  });

  test('Copy link shows the link to copy when the clipboard refuses it', async () => {
    const refusing = `Object.defineProperty(navigator, 'clipboard',
      { value: { writeText: () => Promise.reject(new Error('not allowed')) } });`;
    await withPage(singleFile, async (tab) => {
      await typeLine(tab, 'assert(n(1)).');
      await tab.evaluate(`document.getElementById('copy-link').click()`);
      await tab.waitFor(`${statusText}.startsWith('Copy the link below')`);
      assert.deepEqual(await tab.evaluate(`[document.getElementById('link').hidden,
        /[?]s=/.test(document.getElementById('link').value)]`), [false, true]);
    }, { beforeLoad: refusing });
  });
});
