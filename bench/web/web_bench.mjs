// Times the web page's module and page on one scripted session, for
// bench/web.sh: prints key=value lines.
//   node bench/web/web_bench.mjs SCRIPT RUNS
// - node_ms: the session answered by the module in-process under node,
//   line by line, its output taken as the page's worker takes it (median
//   of RUNS);
// - page_ms: the same lines run by the single-file page in Chromium as a
//   ?q= link, from the first prompt to the last answer, through the worker
//   and the page's console (median of RUNS, a fresh tab each; page_min_ms
//   and page_max_ms, its spread);
// - first_answer_ms: opening the page with ?q=parent(X, Y). until that
//   answer is shown, from the tab's navigation start; empty_page_ms: the
//   load of an empty page from disk, the reference (medians of RUNS).
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

import { launchChromium } from '../../tests/web/chromium.mjs';
import { bytesOf, loadModule, moduleDir } from '../../tests/web/module.mjs';

const [scriptFile, runsText] = process.argv.slice(2);
const runs = Number(runsText);
const lines = readFileSync(scriptFile, 'utf8').split('\n').filter((line) => line !== '');
const page = path.resolve(moduleDir, '../index.html');
const require = createRequire(import.meta.url);
const { openPrologSession } = require(path.join(moduleDir, 'prolog_session.js'));

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function timeModule() {
  const module = await loadModule();
  const reads = lines.map((line) => bytesOf(line + '\n'));
  // Copied out as the page's worker copies them: into one buffer.
  const written = new Uint8Array(1 << 22);
  let used = 0;
  const session = openPrologSession(module, (bytes) => {
    written.set(bytes, used);
    used += bytes.length;
  });
  const times = [];
  for (let run = 0; run <= runs; ++run) {
    used = 0;
    const start = performance.now();
    session.start();
    for (const read of reads) session.answer(read);
    if (run > 0) times.push(performance.now() - start);  // run 0 warms up
  }
  return median(times);
}

// Milliseconds since the tab's navigation start at the n-th answer mark
// (the first is the start of the session).
const answerMark = (n) => `(performance.getEntriesByName('prolog-answered')[${n}] || {}).startTime`;

async function timePage(browser) {
  const link = `file://${page}?${lines.map((l) => `q=${encodeURIComponent(l)}`).join('&')}`;
  const times = [];
  for (let run = 0; run <= runs; ++run) {
    const tab = await browser.open(link);
    await tab.waitFor(`${answerMark(lines.length)} !== undefined`, 60000);
    const time = await tab.evaluate(`${answerMark(lines.length)} - ${answerMark(0)}`);
    if (run > 0) times.push(time);
    await tab.close();
  }
  return times;
}

async function timeOpening(browser, url, expression) {
  const times = [];
  for (let run = 0; run <= runs; ++run) {
    const tab = await browser.open(url);
    const time = await tab.waitFor(expression);
    if (run > 0) times.push(time);
    await tab.close();
  }
  return median(times);
}

const scratch = mkdtempSync(path.join(os.tmpdir(), 'web-bench-'));
const empty = path.join(scratch, 'empty.html');
writeFileSync(empty, '<!DOCTYPE html><title>empty</title><p>empty</p>');

console.log(`node_ms=${(await timeModule()).toFixed(2)}`);
const browser = await launchChromium();
try {
  const pageTimes = await timePage(browser);
  console.log(`page_ms=${median(pageTimes).toFixed(2)}`);
  console.log(`page_min_ms=${Math.min(...pageTimes).toFixed(2)}`);
  console.log(`page_max_ms=${Math.max(...pageTimes).toFixed(2)}`);
  console.log(`first_answer_ms=${(await timeOpening(browser, `file://${page}?q=parent(X%2C%20Y).`,
    answerMark(1))).toFixed(2)}`);
  console.log(`empty_page_ms=${(await timeOpening(browser, `file://${empty}`,
    `performance.getEntriesByType('navigation')[0].loadEventEnd`)).toFixed(2)}`);
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
