// The project's page against other Prolog systems for the browser, in one
// headless Chromium, every page served alike by one local server
// (serve.mjs), the pages taking turns in every round (each round starting
// with the next one, so that a change in the machine's load falls on all
// alike). Prints the section of bench/RESULTS.md (bench/web_peers.sh).
//   node bench/web/peers_bench.mjs RUNS OURS_SESSION ISO_SESSION SITE [PEERS_DIR]
// OURS_SESSION and ISO_SESSION hold the query lines of the scripted session
// for the page and for the peers (make_session.sh); SITE is the plain page's
// folder; PEERS_DIR holds the peers' pages and node_modules (left out, or
// without the packages: the page alone is measured). For each page, per
// round, in a browser context of its own (nothing cached, nothing kept):
// - first answer: from the tab's navigation start until the answers of the
//   link's `parent(X, Y).` are in the log, and the bytes the server sent
//   (gzipped) until then;
// - the session, each query typed into the line and Enter pressed: from the
//   Enter to the answer shown (the prompt after it in the log) and to the
//   first frame drawn after it (requestAnimationFrame, then the next task);
//   then the peak memory of the tab's renderer process (VmHWM);
// - Stop: a query that no machine ends (3^30 tries), stopped, from the
//   click to the next prompt.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';

import { launchChromium } from '../../tests/web/chromium.mjs';
import { serve } from './serve.mjs';

const [runsText, oursSession, isoSession, site, peersDir] = process.argv.slice(2);
const runs = Number(runsText);
const here = path.dirname(new URL(import.meta.url).pathname);
const queriesOf = (file) => readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');
const LONG = Array.from({ length: 30 }, (_, i) => `parent(A${i}, B${i})`).join(', ') + ', fail.';

// The peers: their page, the package it needs, and whether it can stop a
// running query.
const PEERS = [
  { name: 'swipl-wasm', page: 'swipl.html', stops: false },
  { name: 'tau-prolog', page: 'tau.html', stops: true },
  { name: 'trealla', page: 'trealla.html', stops: false },
];
const installed = (peer) => {
  try {
    return JSON.parse(readFileSync(path.join(peersDir, 'node_modules', peer.name, 'package.json'))).version;
  } catch {
    return null;
  }
};
const peers = peersDir ? PEERS.map((peer) => ({ ...peer, version: installed(peer) })) : [];
const missing = peers.filter((peer) => !peer.version).map((peer) => peer.name);
const pages = [
  { name: 'this page', path: '/ours/index.html', queries: queriesOf(oursSession), stops: true },
  ...peers.filter((peer) => peer.version).map((peer) => ({
    name: `${peer.name} ${peer.version}`, path: `/peers/${peer.page}`, queries: queriesOf(isoSession), stops: peer.stops,
  })),
];

// Run in every tab before its page: the times of each Enter, of the answer
// shown after it and of the frame drawn after that, of the link's answer,
// and the prompts awaited.
const INSTRUMENT = `(() => {
  const bench = window.__bench = { records: [], firstAnswerAt: null, promptWaiters: [] };
  addEventListener('keydown', (event) => {
    if (event.key === 'Enter') bench.records.push({ enterAt: performance.now() });
  }, true);
  bench.settled = (i) => new Promise((done) => {
    const record = bench.records[i];
    if (record.frameAt !== undefined) done(record);
    else record.done = done;
  });
  bench.prompt = () => new Promise((done) => bench.promptWaiters.push(done));
  const attach = () => {
    const output = document.getElementById('output');
    const prompted = () => {
      let text = '';
      for (let node = output.lastChild; node && text.length < 3; node = node.previousSibling) text = node.textContent + text;
      return text.endsWith('?- ');
    };
    const seen = () => {
      if (bench.firstAnswerAt === null && output.textContent.includes('anna')) bench.firstAnswerAt = performance.now();
      if (!prompted()) return;
      const record = bench.records[bench.records.length - 1];
      if (record && record.shownAt === undefined) {
        record.shownAt = performance.now();
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            record.frameAt = performance.now();
            record.done?.(record);
          };
          channel.port2.postMessage(0);
        });
      }
      for (const waiter of bench.promptWaiters.splice(0)) waiter();
    };
    new MutationObserver(seen).observe(output, { childList: true, subtree: true, characterData: true });
    seen();
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', attach);
  else attach();
})();`;

// The renderer processes of a browser: their pids, CPU time so far (clock
// ticks) and peak resident sizes.
function renderers(browserPid) {
  const statOf = (pid) => readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ');
  const found = [];
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${entry}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      let pid = Number(entry);
      while (pid > 1 && pid !== browserPid) pid = Number(statOf(pid)[1]);
      if (pid !== browserPid) continue;
      const [utime, stime] = statOf(entry).slice(11, 13).map(Number);
      const peak = readFileSync(`/proc/${entry}/status`, 'utf8').match(/^VmHWM:\s+(\d+)/m);
      found.push({ pid: Number(entry), cpuTicks: utime + stime, peakKiB: Number(peak[1]) });
    } catch {
      // a process that ended while it was read
    }
  }
  return found;
}

// A tab's renderer: of the processes that came with it (its page's, the
// blank page it opened with, the spare that Chromium starts for the next
// tab), the one that did the work.
function tabRenderer(browserPid, before) {
  const fresh = renderers(browserPid).filter(({ pid }) => !before.has(pid));
  return fresh.reduce((busiest, next) => (next.cpuTicks > busiest.cpuTicks ? next : busiest));
}

// A page that stops answering fails its run here, not at no end.
const ANSWER_LIMIT_MS = 60000;
function within(promise, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`no ${what} within ${ANSWER_LIMIT_MS / 1000} s`)), ANSWER_LIMIT_MS);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sum = (values) => values.reduce((a, b) => a + b, 0);

async function inTab(browser, url, work) {
  const context = await browser.newContext();
  const tab = await browser.open(url, context, { beforeLoad: INSTRUMENT });
  try {
    return await work(tab);
  } finally {
    await tab.close();
    await browser.disposeContext(context);
  }
}

async function firstAnswer(browser, server, page) {
  server.sentBytes = 0;
  return inTab(browser, `${server.url}${page.path}?q=parent(X%2C%20Y).`, async (tab) => {
    const ms = await tab.waitFor('__bench.firstAnswerAt', ANSWER_LIMIT_MS);
    return { ms, bytes: server.sentBytes };
  });
}

async function session(browser, server, page) {
  const before = new Set(renderers(browser.browser.process().pid).map(({ pid }) => pid));
  return inTab(browser, `${server.url}${page.path}`, async (tab) => {
    await tab.waitFor(`document.getElementById('output').textContent.endsWith('?- ')`, ANSWER_LIMIT_MS);
    await tab.page.focus('#line');
    const records = [];
    for (const [i, query] of page.queries.entries()) {
      await tab.typeText(query);
      await tab.press('Enter');
      records.push(await within(tab.evaluate(`__bench.settled(${i})`), `answer to \`${query}\``));
    }
    const { peakKiB } = tabRenderer(browser.browser.process().pid, before);
    return {
      answers: records.map(({ enterAt, shownAt }) => shownAt - enterAt),
      frames: records.map(({ enterAt, frameAt }) => frameAt - enterAt),
      peakKiB,
    };
  });
}

async function stop(browser, server, page) {
  return inTab(browser, `${server.url}${page.path}`, async (tab) => {
    await tab.waitFor(`document.getElementById('output').textContent.endsWith('?- ')`, ANSWER_LIMIT_MS);
    await tab.page.focus('#line');
    await tab.typeText(LONG);
    await tab.press('Enter');
    await tab.waitFor(`!document.getElementById('stop').disabled`);
    await new Promise((resolve) => setTimeout(resolve, 300));
    return within(tab.evaluate(`(async () => {
      const start = performance.now();
      const prompted = __bench.prompt();
      document.getElementById('stop').click();
      await prompted;
      return performance.now() - start;
    })()`), 'prompt after Stop');
  });
}

const server = await serve({
  '/ours/': path.resolve(site),
  '/peers/family.pl': path.resolve(here, '../ref/family.pl'),
  ...(peersDir ? { '/peers/': path.resolve(peersDir) } : {}),
});
const results = pages.map(() => ({ first: [], bytes: [], answers: [], frames: [], early: [], late: [], peak: [], stop: [] }));
const browser = await launchChromium();
try {
  for (let run = 0; run <= runs; ++run) {  // run 0 warms up
    for (const k of pages.map((_, j) => (j + run) % pages.length)) {
      const page = pages[k];
      const kept = results[k];
      if (page.failed) continue;
      let first, ran, stopped;
      try {
        first = await firstAnswer(browser, server, page);
        ran = await session(browser, server, page);
        stopped = page.stops ? await stop(browser, server, page) : null;
      } catch (error) {
        // A peer that fails is left out of the rounds after; this page's
        // failure ends the run.
        if (k === 0) throw error;
        page.failed = `round ${run}: ${error.message.split('\n')[0]}`;
        process.stderr.write(`${page.name} failed in ${page.failed}\n`);
        continue;
      }
      if (run === 0) continue;
      kept.first.push(first.ms);
      kept.bytes.push(first.bytes);
      kept.answers.push(median(ran.answers));
      kept.frames.push(sum(ran.frames));
      kept.early.push(median(ran.answers.slice(0, 50)));
      kept.late.push(median(ran.answers.slice(-50)));
      kept.peak.push(ran.peakKiB);
      if (stopped !== null) kept.stop.push(stopped);
      process.stderr.write(`run ${run}, ${page.name}: first answer ${first.ms.toFixed(0)} ms, ` +
        `median query ${median(ran.answers).toFixed(2)} ms\n`);
    }
  }
} finally {
  await browser.close();
  await server.close();
}

// The table: each page's medians over the runs, the peers' with this
// page's figure as a ratio to theirs.
const ROWS = [
  ['first answer: navigation start to the answers of `parent(X, Y).` shown, ms', 'first', 1],
  ['bytes fetched before the first answer, gzipped, KB', 'bytes', 1 / 1000],
  ['session: median query, Enter to the answer shown, ms', 'answers', 1],
  ['session: all queries, Enter to the first frame drawn after the answer, summed, ms', 'frames', 1],
  ['session, early: median of the first 50 queries to the answer shown, ms', 'early', 1],
  ['session, late: median of the last 50 queries to the answer shown, ms', 'late', 1],
  ['Stop to the next prompt, ms', 'stop', 1],
  ["peak memory of the tab's renderer process, MiB", 'peak', 1 / 1024],
];
const figure = (k, key, scale) => (results[k][key].length ? median(results[k][key]) * scale : null);
const shown = (value) => (value >= 100 ? value.toFixed(0) : value >= 10 ? value.toFixed(1) : value.toFixed(2));
console.log(`| median of ${runs} rounds | ${pages.map(({ name }) => name).join(' | ')} |`);
console.log(`|---|${pages.map(() => '---|').join('')}`);
for (const [what, key, scale] of ROWS) {
  const ours = figure(0, key, scale);
  const cells = pages.map((_, k) => {
    const value = figure(k, key, scale);
    if (value === null) return key === 'stop' && !pages[k].stops ? 'no Stop' : '—';
    if (k === 0 || ours === null) return shown(value);
    return `${shown(value)} (ours ${(ours / value).toFixed(2)}x)`;
  });
  console.log(`| ${what} | ${cells.join(' | ')} |`);
}
console.log(`\nQueries in the session: ${pages[0].queries.length} for this page` +
  (pages.length > 1 ? `, ${pages[1].queries.length} for the peers` : '') +
  ' (`make_session.sh ours|iso session` without its `halt.`).');
for (const { name, failed } of pages.filter((page) => page.failed)) {
  console.log(`\n${name} failed in ${failed}; its figures are those of the rounds before.`);
}
if (missing.length) console.log(`\nSkipped, not installed: ${missing.join(', ')}.`);
