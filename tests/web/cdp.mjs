// A small client for the DevTools protocol of the system Chromium: starts a
// headless browser with a fresh profile, and talks to it over the browser's
// WebSocket (node's built-in WebSocket, --experimental-websocket).
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export class Browser {
  static async launch(executable = '/usr/bin/chromium') {
    const profile = mkdtempSync(join(tmpdir(), 'gc-chromium-'));
    const proc = spawn(executable, [
      '--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-default-apps', '--disable-extensions', '--mute-audio',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
    // In a process group of its own: whatever Chromium signals to its group
    // as it shuts down never reaches this test or the script that runs it.
    ], {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
    const url = await new Promise((resolve, reject) => {
      let seen = '';
      const timer = setTimeout(() => reject(new Error('chromium did not start:\n' + seen)), 30000);
      proc.stderr.on('data', (d) => {
        seen += d;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        }
      });
      proc.on('exit', (code) => reject(new Error(`chromium exited (${code}):\n${seen}`)));
    });
    const b = new Browser(proc, profile);
    await b.connect(url);
    return b;
  }

  constructor(proc, profile) {
    this.proc = proc;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
  }

  connect(url) {
    this.ws = new WebSocket(url);
    this.ws.onmessage = (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id !== undefined) {
        const p = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
        else p.resolve(msg.result);
      } else {
        for (const l of this.listeners) l(msg);
      }
    };
    return new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = reject;
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.ws.send(JSON.stringify(msg));
    });
  }

  // Calls fn(params, sessionId) for every event named `method`.
  on(method, fn) {
    this.listeners.push((msg) => { if (msg.method === method) fn(msg.params, msg.sessionId); });
  }

  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    return new Page(this, sessionId);
  }

  async close() {
    try {
      await this.send('Browser.close');
    } catch {
      // already gone
    }
    await new Promise((resolve) => {
      if (this.proc.exitCode !== null) resolve();
      else this.proc.on('exit', resolve);
      setTimeout(() => { this.proc.kill('SIGKILL'); resolve(); }, 5000);
    });
    // Helper processes may still be writing the profile: retry, and never
    // let the clean-up decide a test.
    try { rmSync(this.profile, {recursive: true, force: true, maxRetries: 20, retryDelay: 100}); } catch {}
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // The value of `expression`, awaited if it is a promise.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      throw new Error(`page: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  async waitFor(expression, timeoutMs = 60000, intervalMs = 10) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      // While the page navigates there may be no context to evaluate in.
      const v = await this.eval(expression).catch(() => false);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await new Promise((r) => setTimeout(r, intervalMs));
    }
  }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const l = (msg) => {
        if (msg.method === 'Page.loadEventFired' && msg.sessionId === this.sessionId) {
          this.browser.listeners.splice(this.browser.listeners.indexOf(l), 1);
          resolve();
        }
      };
      this.browser.listeners.push(l);
    });
    await this.send('Page.navigate', {url});
    await loaded;
  }

  // Keyboard input, as a user types it.
  async type(text) { await this.send('Input.insertText', {text}); }
  async press(key) {
    const keys = {
      Enter: {code: 'Enter', windowsVirtualKeyCode: 13, text: '\r'},
      Tab: {code: 'Tab', windowsVirtualKeyCode: 9},
    };
    const k = keys[key];
    await this.send('Input.dispatchKeyEvent', {type: 'keyDown', key, ...k});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code: k.code,
      windowsVirtualKeyCode: k.windowsVirtualKeyCode});
  }
}
