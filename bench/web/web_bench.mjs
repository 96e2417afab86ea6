// Times builds of the web page's module and page on one scripted session,
// for bench/web.sh: prints key=value lines, those of the k-th SITE (a
// build's site/ folder, with its single-file page in ../index.html) as
// "k.key=value". The sites take turns in every round of runs, each round
// starting with the next one, so that a change in the machine's load falls
// on all of them alike.
//   node bench/web/web_bench.mjs SCRIPT RUNS SITE...
// - node_ms: the session answered by the module in-process under node,
//   line by line, its output taken as the page's worker takes it (median
//   of RUNS; node_min_ms, the fastest run);
// - page_ms: the same lines run by the single-file page in Chromium as a
//   ?q= link, from the first prompt to the last answer, through the worker
//   and the page's console (median of RUNS, a fresh tab each; page_min_ms
//   and page_max_ms, its spread);
// - first_answer_ms: opening the page with ?q=parent(X, Y). until that
//   answer is shown, from the tab's navigation start (first_answer_min_ms,
//   the fastest); reload_ms: a reload of the page, its session kept in the
//   browser (the script's first RELOADED_LINES lines, from a ?q= link in a
//   browser context of its own), from the navigation start until the
//   session is taken up at its first prompt (reload_min_ms, the fastest);
//   empty_page_ms (no prefix): the load of an empty page from disk, the
//   reference (medians of RUNS).
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { launchChromium } from '../../tests/web/chromium.mjs';

const [scriptFile, runsText, ...siteArgs] = process.argv.slice(2);
const sites = siteArgs.map((site) => path.resolve(site));
const runs = Number(runsText);
const lines = readFileSync(scriptFile, 'utf8').split('\n').filter((line) => line !== '');
const reads = lines.map((line) => Buffer.from(line + '\n', 'latin1'));
const require = createRequire(import.meta.url);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A site's module under node, its output copied out as the page's worker
// copies it: into one buffer. Each call answers the whole session once.
async function moduleRunner(site) {
  const { openPrologSession } = require(path.join(site, 'prolog_session.js'));
  const create = require(path.join(site, 'prolog.js'));
  const module = await create({ wasmBinary: readFileSync(path.join(site, 'prolog.wasm')) });
  const written = new Uint8Array(1 << 22);
  let used = 0;
  const session = openPrologSession(module, (bytes) => {
    written.set(bytes, used);
    used += bytes.length;
  });
  return () => {
    used = 0;
    const start = performance.now();
    session.start();
    for (const read of reads) session.answer(read);
    return performance.now() - start;
  };
}

// Milliseconds since the tab's navigation start at the n-th answer mark
// (the first is the start of the session).
const answerMark = (n) => `(performance.getEntriesByName('prolog-answered')[${n}] || {}).startTime`;

async function timeTab(browser, url, expression, timeoutMs = 20000) {
  const tab = await browser.open(url);
  const time = await tab.waitFor(expression, timeoutMs);
  await tab.close();
  return time;
}

// A session kept in the browser, then the page reloaded: milliseconds from
// the reload's navigation start to its first prompt.
const RELOADED_LINES = 40;
async function reloadTime(browser, page) {
  const context = await browser.newContext();
  const kept = lines.slice(0, RELOADED_LINES).map((l) => `q=${encodeURIComponent(l)}`).join('&');
  const tab = await browser.open(`file://${page}?${kept}`, context);
  try {
    await tab.waitFor(`${answerMark(RELOADED_LINES)} !== undefined`, 60000);
    await tab.reload();
    return await tab.waitFor(answerMark(0));
  } finally {
    await tab.close();
    await browser.disposeContext(context);
  }
}

const scratch = mkdtempSync(path.join(os.tmpdir(), 'web-bench-'));
const empty = path.join(scratch, 'empty.html');
writeFileSync(empty, '<!DOCTYPE html><title>empty</title><p>empty</p>');
const pages = sites.map((site) => path.resolve(site, '../index.html'));
const link = (page) => `file://${page}?${lines.map((l) => `q=${encodeURIComponent(l)}`).join('&')}`;
const last = answerMark(lines.length);
const times = sites.map(() => ({ node: [], page: [], first: [], reload: [] }));
const emptyTimes = [];

// The modules first, on their own: no browser shares the machine with them.
const runners = await Promise.all(sites.map(moduleRunner));
for (let run = 0; run <= runs; ++run) {
  for (const k of sites.map((_, j) => (j + run) % sites.length)) {
    const time = runners[k]();
    if (run > 0) times[k].node.push(time);
  }
}
const browser = await launchChromium();
try {
  for (let run = 0; run <= runs; ++run) {  // run 0 warms up
    const keep = (list, value) => {
      if (run > 0) list.push(value);
    };
    // Each round starts with another site, so that none always follows
    // the same one.
    for (const k of sites.map((_, j) => (j + run) % sites.length)) {
      const page = pages[k];
      keep(times[k].page, await timeTab(browser, link(page),
        `${last} !== undefined && ${last} - ${answerMark(0)}`, 60000));
      keep(times[k].first, await timeTab(browser, `file://${page}?q=parent(X%2C%20Y).`, answerMark(1)));
      keep(times[k].reload, await reloadTime(browser, page));
    }
    keep(emptyTimes, await timeTab(browser, `file://${empty}`,
      `performance.getEntriesByType('navigation')[0].loadEventEnd`));
  }
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

for (const [k, { node, page, first, reload }] of times.entries()) {
  console.log(`${k}.node_ms=${median(node).toFixed(2)}`);
  console.log(`${k}.node_min_ms=${Math.min(...node).toFixed(2)}`);
  console.log(`${k}.page_ms=${median(page).toFixed(2)}`);
  console.log(`${k}.page_min_ms=${Math.min(...page).toFixed(2)}`);
  console.log(`${k}.page_max_ms=${Math.max(...page).toFixed(2)}`);
  console.log(`${k}.first_answer_ms=${median(first).toFixed(2)}`);
  console.log(`${k}.first_answer_min_ms=${Math.min(...first).toFixed(2)}`);
  console.log(`${k}.reload_ms=${median(reload).toFixed(2)}`);
  console.log(`${k}.reload_min_ms=${Math.min(...reload).toFixed(2)}`);
}
console.log(`empty_page_ms=${median(emptyTimes).toFixed(2)}`);
