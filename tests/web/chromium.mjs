// Headless Chromium driven over its remote-debugging pipe (file descriptors
// 3 and 4, DevTools protocol messages as JSON, each ended by a NUL), with
// no library: a page opened in a tab of its own, its workers attached, and
// every console error or warning, thrown exception and log entry of the
// page and its workers gathered as a problem.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';

// Run as root on a machine without a network: no sandbox (root), no GPU,
// and none of the connections Chromium makes by itself.
const FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--remote-debugging-pipe', '--window-size=1000,800'];

export async function launchChromium() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'chromium-profile-'));
  const child = spawn(CHROMIUM, [...FLAGS, `--user-data-dir=${profile}`, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const browser = new Browser(child.stdio[3], child.stdio[4]);
  child.on('exit', (code) => browser.closed(`chromium exited (${code}): ${stderr.slice(-2000)}`));
  // Chromium is asked to close, so that its helper processes are done with
  // the profile before it is removed.
  browser.close = async () => {
    const exited = new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
    await browser.send('Browser.close').catch(() => child.kill());
    await exited;
    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  await browser.send('Target.setDiscoverTargets', { discover: true });
  return browser;
}

class Browser {
  constructor(toChromium, fromChromium) {
    this.toChromium = toChromium;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    let pending = Buffer.alloc(0);
    fromChromium.on('data', (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end = pending.indexOf(0); end >= 0; end = pending.indexOf(0)) {
        this.received(JSON.parse(pending.subarray(0, end).toString('utf8')));
        pending = pending.subarray(end + 1);
      }
    });
  }

  received(message) {
    const call = this.waiting.get(message.id);
    if (!call) {
      for (const listener of this.listeners) listener(message);
      return;
    }
    this.waiting.delete(message.id);
    if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
    else call.resolve(message.result);
  }

  closed(why) {
    for (const call of this.waiting.values()) call.reject(new Error(why));
    this.waiting.clear();
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.toChromium.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { method, resolve, reject }));
  }

  // A new tab showing `url`, with its console watched from the start.
  async open(url) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(this, sessionId, targetId);
    await tab.watch(sessionId);
    await tab.send('Page.enable');
    const loaded = tab.next('Page.loadEventFired');
    await tab.send('Page.navigate', { url });
    await loaded;
    return tab;
  }
}

const PROBLEM_CONSOLE_TYPES = new Set(['error', 'warning', 'assert']);
const PROBLEM_LOG_LEVELS = new Set(['error', 'warning']);

class Tab {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.problems = [];
    this.sessions = new Set();  // the page's and its workers'
    this.listener = (message) => this.noticed(message);
    browser.listeners.add(this.listener);
  }

  // Console calls, exceptions and log entries of a session (the page's or
  // a worker's), which is then let run; its workers are attached as well.
  async watch(sessionId) {
    this.sessions.add(sessionId);
    const send = (method, params) => this.browser.send(method, params, sessionId);
    await send('Runtime.enable');
    await send('Log.enable');
    await send('Target.setAutoAttach', { autoAttach: true, waitForDebuggerOnStart: true, flatten: true });
    await send('Runtime.runIfWaitingForDebugger');
  }

  // The next event of this name from the page.
  next(name) {
    return new Promise((resolve) => {
      const listener = ({ method, params, sessionId }) => {
        if (method !== name || sessionId !== this.sessionId) return;
        this.browser.listeners.delete(listener);
        resolve(params);
      };
      this.browser.listeners.add(listener);
    });
  }

  noticed({ method, params, sessionId }) {
    if (!this.sessions.has(sessionId)) return;
    if (method === 'Target.attachedToTarget' && sessionId === this.sessionId) {
      this.watch(params.sessionId).catch((error) => this.problems.push(String(error)));
    } else if (method === 'Runtime.consoleAPICalled' && PROBLEM_CONSOLE_TYPES.has(params.type)) {
      this.problems.push(`console.${params.type}: ${params.args.map((a) => a.value ?? a.description).join(' ')}`);
    } else if (method === 'Runtime.exceptionThrown') {
      const details = params.exceptionDetails;
      this.problems.push(`exception: ${details.exception?.description ?? details.text}`);
    } else if (method === 'Log.entryAdded' && PROBLEM_LOG_LEVELS.has(params.entry.level)) {
      this.problems.push(`log ${params.entry.level}: ${params.entry.text} ${params.entry.url ?? ''}`);
    }
  }

  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }

  // The value of a JavaScript expression in the page.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
    return result.value;
  }

  // Waits until the expression is truthy, and returns its value.
  async waitFor(expression, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for: ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // Text typed into the focused element as keystrokes would enter it.
  async typeText(text) {
    await this.send('Input.insertText', { text });
  }

  async press(key) {
    const codes = { Enter: 13, ArrowUp: 38, ArrowDown: 40 };
    const event = { key, code: key, windowsVirtualKeyCode: codes[key] };
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    this.browser.listeners.delete(this.listener);
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }
}
