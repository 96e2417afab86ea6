// Makes the pages from index.html beside this script and what the build
// put in SITE_DIR (the page's scripts, the module and its glue). Both get
// the longest link text a session of this runtime can give (their first
// script refuses a longer link by its length): the plain page, written
// into SITE_DIR, and the single-file page, OUT_FILE, made from it. That
// one holds the style sheet and the page's scripts inline, the worker's
// source (the module's glue, the session and worker.js) as text the page
// turns into a Blob URL, and the module's bytes deflated and in base64, so
// that the one file works opened straight from disk. The scripts go in
// without their comments and indentation, which the plain page keeps for
// reading.
//   node bundle.mjs SITE_DIR OUT_FILE
// acorn is the parser Debian's emscripten brings, found through NODE_PATH
// (scripts/web.sh sets it).
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { deflateRawSync } from 'node:zlib';

const require = createRequire(import.meta.url);
const acorn = require('acorn');

const [site, outFile] = process.argv.slice(2);
const read = (name) => readFileSync(path.join(site, name), 'utf8');

// The script's tokens as they stand, each gap between two of them (blanks,
// comments) made one line feed where it held one, so that a statement
// that ends at a line end still ends there, and one blank otherwise.
function withoutComments(script) {
  let text = '';
  let end = null;
  for (const token of acorn.tokenizer(script, { ecmaVersion: 'latest' })) {
    if (end !== null) {
      const gap = script.slice(end, token.start);
      text += gap.includes('\n') ? '\n' : gap === '' ? '' : ' ';
    }
    text += script.slice(token.start, token.end);
    end = token.end;
  }
  return text + '\n';
}
const readScript = (name) => withoutComments(read(name));

// Text inside a <script> or <style> element ends at the first "</"
// followed by its tag name; none of the inlined files may hold one.
function inline(tag, text, attributes = '') {
  if (new RegExp(`</${tag}`, 'i').test(text)) {
    throw new Error(`inlined text holds </${tag}`);
  }
  return `<${tag}${attributes}>\n${text}</${tag}>`;
}

function replaceOnce(page, marker, replacement) {
  const at = page.indexOf(marker);
  if (at < 0 || page.indexOf(marker, at + 1) >= 0) {
    throw new Error(`index.html must hold ${marker} exactly once`);
  }
  return page.slice(0, at) + replacement + page.slice(at + marker.length);
}

// The longest link text: that of the largest packed image of the
// module's lasting image, whose size the module tells.
const siteFile = (name) => path.resolve(site, name);
const module = await require(siteFile('prolog.js'))({ wasmBinary: readFileSync(siteFile('prolog.wasm')) });
const { SavedSession } = require(siteFile('saved_session.js'));
const longestLinkText = SavedSession.longestLinkText(SavedSession.largestPacked(module._prolog_image_bytes()));
const template = readFileSync(new URL('index.html', import.meta.url), 'utf8');
const plainPage = replaceOnce(template, '@LONGEST_LINK_TEXT@', String(longestLinkText));
writeFileSync(siteFile('index.html'), plainPage);

const workerSource = ['prolog.js', 'prolog_session.js', 'worker.js'].map(readScript).join('');
const wasm = deflateRawSync(readFileSync(siteFile('prolog.wasm')), { level: 9 }).toString('base64');
let page = replaceOnce(plainPage, '<link rel="stylesheet" href="style.css">', inline('style', read('style.css')));
// The worker's source and the module go before the script that starts
// the worker; the scripts in index.html lose their comments as the others;
// every other script the page loads goes in where index.html loads it.
const firstWorker = '<script id="first-worker">';
page = replaceOnce(page, firstWorker, [
  inline('script', workerSource, ' type="text/plain" id="worker-source"'),
  inline('script', wasm + '\n', ' type="text/plain" id="module-wasm"'),
  firstWorker,
].join('\n'));
for (const [script, id, text] of [...page.matchAll(/<script id="([^"]+)">\n([\s\S]*?)<\/script>/g)]) {
  page = replaceOnce(page, script, inline('script', withoutComments(text), ` id="${id}"`));
}
for (const [tag, name] of [...page.matchAll(/<script src="([^"]+)"><\/script>/g)]) {
  page = replaceOnce(page, tag, inline('script', readScript(name)));
}
writeFileSync(outFile, page);
