// Times the web page's module and page on one scripted session, for
// bench/web.sh: prints key=value lines.
//   node bench/web_bench.mjs SCRIPT RUNS
// - node_ms: the session answered by the module in-process under node,
//   line by line (median of RUNS);
// - page_ms: the same lines run by the single-file page in Chromium as a
//   ?q= link, from the first prompt to the last answer, through the worker
//   and the page's console (median of RUNS, a fresh tab each);
// - first_answer_ms: opening the page with ?q=parent(X, Y). until that
//   answer is shown, from the tab's navigation start; empty_page_ms: the
//   load of an empty page from disk, the reference (medians of RUNS).
import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchChromium } from '../tests/web/chromium.mjs';
import { bytesOf, gatheringSession, loadModule } from '../tests/web/module.mjs';

const [scriptFile, runsText] = process.argv.slice(2);
const runs = Number(runsText);
const lines = readFileSync(scriptFile, 'utf8').split('\n').filter((line) => line !== '');
const page = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../build-web/index.html');

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function timeModule() {
  const module = await loadModule();
  const times = [];
  for (let run = 0; run <= runs; ++run) {
    const session = gatheringSession(module);
    const start = performance.now();
    session.start();
    for (const line of lines) if (session.answer(bytesOf(line + '\n')).ended) break;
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
    // The last line is halt.: its answer is the session's end.
    await tab.waitFor(`${answerMark(lines.length)} !== undefined`, 60000);
    const time = await tab.evaluate(`${answerMark(lines.length)} - ${answerMark(0)}`);
    if (run > 0) times.push(time);
    await tab.close();
  }
  return median(times);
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

const empty = path.join(mkdtempSync(path.join(os.tmpdir(), 'web-bench-')), 'empty.html');
writeFileSync(empty, '<!DOCTYPE html><title>empty</title><p>empty</p>');

console.log(`node_ms=${(await timeModule()).toFixed(2)}`);
const browser = await launchChromium();
try {
  console.log(`page_ms=${(await timePage(browser)).toFixed(2)}`);
  console.log(`first_answer_ms=${(await timeOpening(browser, `file://${page}?q=parent(X%2C%20Y).`,
    answerMark(1))).toFixed(2)}`);
  console.log(`empty_page_ms=${(await timeOpening(browser, `file://${empty}`,
    `performance.getEntriesByType('navigation')[0].loadEventEnd`)).toFixed(2)}`);
} finally {
  await browser.close();
}
