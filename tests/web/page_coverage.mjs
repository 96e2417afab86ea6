// Which lines of the page's scripts no test ran in the browser: run the
// page's tests with PAGE_COVERAGE=FOLDER (tests/web/chromium.mjs leaves
// what each tab ran there), then
//   node tests/web/page_coverage.mjs FOLDER [SITE_FOLDER]
// Each script (inline in the single-file page, or loaded by the plain
// one) is named by the site file whose functions it declares, and its
// lines that hold code no tab ran are listed, with their text.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';

const [folder, site = 'build-web/site'] = process.argv.slice(2);
const declared = (text) => new Set([...text.matchAll(/function (\w+)\(/g)].map((m) => m[1]));
const sources = readdirSync(site).filter((name) => name.endsWith('.js') && name !== 'prolog.js')
  .map((name) => ({ name, functions: declared(readFileSync(path.join(site, name), 'utf8')) }));

function nameOf(text) {
  const functions = declared(text);
  let best = { name: '?', shared: 0 };
  for (const source of sources) {
    const shared = [...functions].filter((f) => source.functions.has(f)).length;
    if (shared > best.shared) best = { name: source.name, shared };
  }
  return best.name;
}

// The script texts, each with whether each of its characters ran in any tab.
const scripts = new Map();
for (const file of readdirSync(folder).filter((name) => name.endsWith('.json'))) {
  for (const { text, ranges } of JSON.parse(readFileSync(path.join(folder, file), 'utf8'))) {
    if (!scripts.has(text)) scripts.set(text, new Uint8Array(text.length));
    const ran = scripts.get(text);
    for (const { start, end } of ranges) ran.fill(1, start, end);
  }
}

for (const [text, ran] of scripts) {
  const name = nameOf(text);
  if (name === '?') continue;
  const unran = [];
  let at = 0;
  text.split('\n').forEach((line, k) => {
    const code = [...line].some((c, i) => c.trim() !== '' && !ran[at + i]);
    if (code) unran.push(`  ${k + 1}: ${line.trim()}`);
    at += line.length + 1;
  });
  const lines = text.split('\n').filter((line) => line.trim() !== '').length;
  console.log(`${name}: ${lines - unran.length} of ${lines} lines ran in full`);
  for (const line of unran) console.log(line);
}
