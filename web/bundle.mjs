// Makes the single-file page from the plain one: the style sheet and the
// page's script inline, the worker's source (the module's glue, the session
// and worker.js) as text the page turns into a Blob URL, and the module's
// bytes in base64, so that the one file works opened straight from disk.
//   node bundle.mjs SITE_DIR OUT_FILE
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [site, outFile] = process.argv.slice(2);
const read = (name) => readFileSync(path.join(site, name), 'utf8');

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

const workerSource = ['prolog.js', 'prolog_session.js', 'worker.js'].map(read).join('\n');
const wasm = readFileSync(path.join(site, 'prolog.wasm')).toString('base64');
let page = read('index.html');
page = replaceOnce(page, '<link rel="stylesheet" href="style.css">', inline('style', read('style.css')));
page = replaceOnce(page, '<script src="page.js"></script>', [
  inline('script', workerSource, ' type="text/plain" id="worker-source"'),
  inline('script', wasm + '\n', ' type="text/plain" id="module-wasm"'),
  inline('script', read('page.js')),
].join('\n'));
writeFileSync(outFile, page);
