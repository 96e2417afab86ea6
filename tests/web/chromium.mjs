// Headless Chromium (Debian's) driven through puppeteer-core, pinned in
// tests/web/package.json and installed by scripts/web.sh into
// tests/web/node_modules: a page opened in a tab of its own, and every
// console error or warning, thrown exception and log entry of the page and
// its workers gathered as a problem. BROWSER_MISSING says why the browser
// cannot be driven, if so. With PAGE_COVERAGE set to a folder, each tab
// records which of its page's script text ran, and leaves that there as a
// file when it closes (tests/web/page_coverage.mjs reads them).
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

const here = path.dirname(new URL(import.meta.url).pathname);
const LIBRARY = path.join(here, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js');

async function load() {
  try {
    return { puppeteer: (await import(LIBRARY)).default, missing: '' };
  } catch (error) {
    return { puppeteer: null, missing: `puppeteer-core cannot be loaded (${error.code ?? error.message}): ` +
      'scripts/web.sh installs it with npm, which needs npm and the npm registry' };
  }
}
const { puppeteer, missing } = await load();
export const BROWSER_MISSING = missing;

// Run as root on a machine without a network: no sandbox (root), no GPU,
// and none of the connections Chromium makes by itself.
const FLAGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--window-size=1000,800'];

// The console messages and log entries that are problems (puppeteer gives
// a log entry's level as a console message's type).
const PROBLEM_TYPES = new Set(['error', 'warn', 'assert']);

const COVERAGE_DIR = process.env.PAGE_COVERAGE ?? '';
let coverageFiles = 0;

export async function launchChromium() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'chromium-profile-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, pipe: true, args: FLAGS,
    userDataDir: profile, defaultViewport: null,
  });
  return new Browser(browser, profile);
}

class Browser {
  constructor(browser, profile) {
    this.browser = browser;
    this.profile = profile;
  }

  // A browser context of its own: its tabs share storage (localStorage)
  // with each other and with no other context's.
  newContext() {
    return this.browser.createBrowserContext();
  }

  disposeContext(context) {
    return context.close();
  }

  // A new tab showing `url`, in the context given or the default one, with
  // its console watched from the start: `viewport` ({ width, height, mobile }) sets its size, a
  // phone's with touch; `beforeLoad` is a script run in the page before
  // any of its own; `loadMs` how long its loading may take (a URL of a
  // million characters takes Chromium and puppeteer some seconds).
  async open(url, context = null, { viewport, beforeLoad, loadMs = 30000 } = {}) {
    const page = await (context ?? this.browser).newPage();
    const tab = new Tab(page);
    if (viewport) {
      const { width, height, mobile = false } = viewport;
      await page.setViewport({ width, height, isMobile: mobile, hasTouch: mobile });
    }
    if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
    if (COVERAGE_DIR) await page.coverage.startJSCoverage({ resetOnNavigation: false });
    await page.goto(url, { timeout: loadMs });
    return tab;
  }

  // Chromium is closed before its profile is removed.
  async close() {
    await this.browser.close();
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

class Tab {
  constructor(page) {
    this.page = page;
    this.problems = [];
    // Its workers' console calls and exceptions come as the page's own.
    page.on('console', (message) => {
      if (PROBLEM_TYPES.has(message.type())) {
        this.problems.push(`console.${message.type()}: ${message.text()} ${message.location().url ?? ''}`);
      }
    });
    page.on('pageerror', (error) => this.problems.push(`exception: ${error.message}`));
  }

  // The value of a JavaScript expression in the page (awaited).
  evaluate(expression) {
    return this.page.evaluate(expression);
  }

  // Waits until the expression is truthy, and returns its value.
  async waitFor(expression, timeoutMs = 20000) {
    try {
      const value = await this.page.waitForFunction(expression, { timeout: timeoutMs, polling: 20 });
      return await value.jsonValue();
    } catch (error) {
      throw new Error(`timed out waiting for: ${expression} (${error.message})`);
    }
  }

  // Text typed into the focused element as keystrokes would enter it, line
  // ends included.
  typeText(text) {
    return this.page.keyboard.sendCharacter(text);
  }

  // A key pressed and let go, as puppeteer presses it (Enter also types its
  // character, which is what makes a focused button click).
  press(key) {
    return this.page.keyboard.press(key);
  }

  // Loads the tab's page again, as the browser's Reload does.
  async reload() {
    await this.page.reload();
  }

  screenshot() {
    return this.page.screenshot({ type: 'png' });
  }

  async close() {
    if (COVERAGE_DIR) {
      const ran = await this.page.coverage.stopJSCoverage();
      const file = path.join(COVERAGE_DIR, `tab-${process.pid}-${++coverageFiles}.json`);
      writeFileSync(file, JSON.stringify(ran.map(({ url, text, ranges }) => ({ url, text, ranges }))));
    }
    await this.page.close();
  }
}
