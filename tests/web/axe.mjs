// The accessibility engine the page's tests run in the browser: axe-core,
// pinned in tests/web/package.json and installed by scripts/web.sh into
// tests/web/node_modules. AXE_MISSING says why it is not there, if so.
import { readFileSync } from 'node:fs';
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const file = path.join(here, 'node_modules/axe-core/axe.min.js');

function load() {
  try {
    return { source: readFileSync(file, 'utf8'), missing: '' };
  } catch (error) {
    return { source: '', missing: `${file} cannot be read (${error.code}): scripts/web.sh installs ` +
      "axe-core with npm, which needs npm and the npm registry" };
  }
}

export const { source: AXE_SOURCE, missing: AXE_MISSING } = load();
