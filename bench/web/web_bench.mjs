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
//   reference (medians of RUNS);
// - typed_*: the same lines typed one by one into the single-file page's
//   line, in a fresh browser context, each once the page waits for it,
//   measured in the page: typed_answer_ms, the median query from Enter to
//   its answer shown (the line ready for the next), typed_early_ms and
//   typed_late_ms the same over the first and the last TYPED_PHASE
//   queries, typed_frames_ms the whole session from each Enter to the
//   first frame drawn after its answer (medians of RUNS);
// - stop_ms: then, in the same tab, STOPS queries that never end, each
//   stopped STOP_AFTER_MS after it was entered: from the click on Stop to
//   the next prompt (the median of all);
// - peak_mib: the peak resident memory of that tab's renderer process,
//   its workers included, once the session and the stops are over.
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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

// The renderer processes of `browser` (its profile is in their command
// line), with their peak resident memory in KiB.
function renderers(browser) {
  const found = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes('--type=renderer') || !command.includes(browser.profile)) continue;
      found.set(pid, Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmHWM:\s+(\d+)/)[1]));
    } catch {
      // A process that ended as it was read.
    }
  }
  return found;
}

// Types each line into the page's line and waits for its answer, then for
// the frame after it; returns both times for each line, in ms.
const TYPED_DRIVER = `async (lines) => {
  const line = document.getElementById('line');
  const ready = () => new Promise((resolve) => {
    const watch = new MutationObserver(() => {
      if (line.readOnly) return;
      watch.disconnect();
      resolve(performance.now());
    });
    watch.observe(line, { attributes: true, attributeFilter: ['readonly'] });
  });
  const drawn = () => new Promise((resolve) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve(performance.now());
    channel.port2.postMessage(null);
  }));
  const answers = [];
  const frames = [];
  for (const text of lines) {
    const answered = ready();
    const start = performance.now();
    line.value = text;
    line.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    answers.push((await answered) - start);
    frames.push((await drawn()) - start);
  }
  return { answers, frames };
}`;
// 3^30 tries: no machine ends it.
const ENDLESS = Array.from({ length: 30 }, (_, i) => `parent(A${i}, B${i})`).join(', ') + ', fail.';
const STOPS = 5;
const STOP_AFTER_MS = 500;
const STOP_DRIVER = `async (query) => {
  const line = document.getElementById('line');
  line.value = query;
  line.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
  await new Promise((resolve) => setTimeout(resolve, ${STOP_AFTER_MS}));
  const prompt = new Promise((resolve) => {
    const watch = new MutationObserver(() => {
      if (line.readOnly) return;
      watch.disconnect();
      resolve(performance.now());
    });
    watch.observe(line, { attributes: true, attributeFilter: ['readonly'] });
  });
  const start = performance.now();
  document.getElementById('stop').click();
  return (await prompt) - start;
}`;
const TYPED_PHASE = 50;

// The typed session, then the stops, in a fresh context; then the peak
// memory of the renderer that the tab added.
async function typedSession(browser, page) {
  const context = await browser.newContext();
  const before = renderers(browser);
  const tab = await browser.open(`file://${page}`, context);
  try {
    await tab.waitFor(`!document.getElementById('line').readOnly`, 60000);
    const { answers, frames } = await tab.page.evaluate(`(${TYPED_DRIVER})(${JSON.stringify(lines)})`);
    const stops = [];
    for (let k = 0; k < STOPS; ++k) stops.push(await tab.page.evaluate(`(${STOP_DRIVER})(${JSON.stringify(ENDLESS)})`));
    const added = [...renderers(browser)].filter(([pid]) => !before.has(pid)).map(([, kib]) => kib);
    return {
      answer: median(answers),
      early: median(answers.slice(0, TYPED_PHASE)),
      late: median(answers.slice(-TYPED_PHASE)),
      frames: frames.reduce((sum, ms) => sum + ms, 0),
      stops,
      peak: Math.max(...added) / 1024,
    };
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
const times = sites.map(() => ({
  node: [], page: [], first: [], reload: [], answer: [], early: [], late: [], frames: [], stops: [], peak: [],
}));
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
      const typed = await typedSession(browser, page);
      for (const key of ['answer', 'early', 'late', 'frames', 'peak']) keep(times[k][key], typed[key]);
      if (run > 0) times[k].stops.push(...typed.stops);
    }
    keep(emptyTimes, await timeTab(browser, `file://${empty}`,
      `performance.getEntriesByType('navigation')[0].loadEventEnd`));
  }
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}

for (const [k, { node, page, first, reload, answer, early, late, frames, stops, peak }] of times.entries()) {
  console.log(`${k}.node_ms=${median(node).toFixed(2)}`);
  console.log(`${k}.node_min_ms=${Math.min(...node).toFixed(2)}`);
  console.log(`${k}.page_ms=${median(page).toFixed(2)}`);
  console.log(`${k}.page_min_ms=${Math.min(...page).toFixed(2)}`);
  console.log(`${k}.page_max_ms=${Math.max(...page).toFixed(2)}`);
  console.log(`${k}.first_answer_ms=${median(first).toFixed(2)}`);
  console.log(`${k}.first_answer_min_ms=${Math.min(...first).toFixed(2)}`);
  console.log(`${k}.reload_ms=${median(reload).toFixed(2)}`);
  console.log(`${k}.reload_min_ms=${Math.min(...reload).toFixed(2)}`);
  console.log(`${k}.typed_answer_ms=${median(answer).toFixed(3)}`);
  console.log(`${k}.typed_early_ms=${median(early).toFixed(3)}`);
  console.log(`${k}.typed_late_ms=${median(late).toFixed(3)}`);
  console.log(`${k}.typed_frames_ms=${median(frames).toFixed(1)}`);
  console.log(`${k}.stop_ms=${median(stops).toFixed(2)}`);
  console.log(`${k}.peak_mib=${median(peak).toFixed(1)}`);
}
console.log(`empty_page_ms=${median(emptyTimes).toFixed(2)}`);
