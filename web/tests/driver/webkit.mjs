// WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver over HTTP),
// in an Xvfb display of its own.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { BasePage, ACCESSIBLE, pageRecorder } from './page.mjs';
import { canonicalRole, describeWanted, wireName } from './accessible.mjs';
import { parseChord, webdriverKey } from './keys.mjs';
import { freePort, sleep, startProcess, stopProcess, waitFor } from './processes.mjs';

export const capabilities = {
  freshContext: false,
  pdf: false,
  early: false,
  reload: false,
  touch: false,
  accessibilityTree: true,
  accessibleNode: true,
  consoleMessages: false,
  pageErrors: false,
  requests: true,
  offline: false,
  realPaste: true,
  deviceScaleFactor: false,
  minWidth: 450,
  notes: {
    freshContext: "a warm page is a new window of the same session: it shares the browser's storage and service workers, and not the accessibility bus a test asks for",
    pdf: "the tests print a page to a PDF through Chromium's own printing only",
    early: 'a WebDriver navigation returns only once the page has loaded, its scripts run',
    touch: 'WebKitWebDriver has no touch pointer in its actions',
    reload: "the driver does not reload the page as the browser's own button does",
    accessibilityTree: "find() and focused() check WebKit's own computedrole and computedlabel; candidates come from the page-side computation",
    accessibleNode: 'read through AT-SPI, as a screen reader reads WebKitGTK, on an accessibility bus of the pages opened with { accessibility: true }',
    consoleMessages: 'W3C WebDriver has no console log; console calls are recorded in the page from the end of goto() on, so what the page logs while it loads is missed',
    pageErrors: 'recorded in the page from the end of goto() on, so errors while the page loads are missed',
    requests: 'read from Resource Timing in the page: URLs only, no method, no failures',
    offline: 'WebDriver has no network emulation',
    deviceScaleFactor: 'MiniBrowser under Xvfb draws at scale 1',
    minWidth: 'the MiniBrowser window cannot be narrower than about 450 CSS px',
  },
};

const MINIBROWSER_PLACES = [
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/lib/x86_64-linux-gnu/webkitgtk-6.0/MiniBrowser',
];
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const ATSPI_NODE = fileURLToPath(new URL('./atspi_node.py', import.meta.url));
const BUTTONS = { left: 0, middle: 1, right: 2 };

export function miniBrowserPath() {
  const found = MINIBROWSER_PLACES.find((p) => existsSync(p));
  if (!found) throw new Error(`MiniBrowser not found in ${MINIBROWSER_PLACES.join(', ')} (package libwebkit2gtk-4.1-0)`);
  return found;
}

// One Xvfb display for every WebKit page of this run; ended at exit.
let display = null;
async function xDisplay() {
  if (!display) {
    display = (async () => {
      const xvfb = startProcess('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-noreset', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
      let stderr = '';
      xvfb.stderr.on('data', (d) => { stderr += d; });
      const number = await new Promise((resolve, reject) => {
        let out = '';
        xvfb.stdio[3].on('data', (d) => {
          out += d;
          if (out.includes('\n')) resolve(out.trim());
        });
        xvfb.once('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${stderr.trim()}`)));
      });
      return { name: `:${number}`, process: xvfb };
    })();
  }
  return display;
}

export async function stopDisplay() {
  if (!display) return;
  const current = await display.catch(() => null);
  display = null;
  if (current) await stopProcess(current.process);
}

// One D-Bus session with the accessibility bus for the WebKit pages that
// want their accessibility tree read; ended at exit.
let buses = null;
async function accessibilityBus() {
  if (!buses) {
    buses = (async () => {
      const session = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1'],
        { stdio: ['ignore', 'pipe', 'ignore'] });
      const address = await new Promise((resolve, reject) => {
        let out = '';
        session.stdout.on('data', (d) => {
          out += d;
          if (out.includes('\n')) resolve(out.trim());
        });
        session.once('exit', (code) => reject(new Error(`dbus-daemon ended (${code})`)));
      });
      const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address };
      const launcher = startProcess('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'],
        { stdio: 'ignore', env });
      await sleep(300);
      return { address, processes: [launcher, session] };
    })();
  }
  return buses;
}

export async function stopAccessibilityBus() {
  if (!buses) return;
  const current = await buses.catch(() => null);
  buses = null;
  for (const p of current?.processes ?? []) await stopProcess(p);
}

const localeOf = (language) => `${language.replace('-', '_')}.UTF-8`;

// A WebKitWebDriver and a MiniBrowser session on this run's display; with
// `bus`, on that accessibility bus.
async function startSession(language, bus = null) {
  const { name: displayName } = await xDisplay();
  const port = await freePort();
  const locale = localeOf(language);
  const env = { ...process.env, DISPLAY: displayName, LANG: locale, LC_ALL: locale, LANGUAGE: language.replace('-', '_') };
  if (bus) env.DBUS_SESSION_BUS_ADDRESS = bus;
  const driver = startProcess('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'], env });
  driver.stderr.on('data', () => {});
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitFor(async () => (await fetch(`${base}/status`)).ok, { timeout: 10000, what: 'WebKitWebDriver' });
    const response = await fetch(`${base}/session`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        capabilities: {
          alwaysMatch: {
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: miniBrowserPath(), args: ['--automation'] },
          },
        },
      }),
    });
    const json = await response.json();
    if (!response.ok || json.value?.error) {
      throw new Error(`WebDriver POST /session: ${json.value?.error ?? response.status}: ${json.value?.message ?? ''}`);
    }
    return { driver, base, session: json.value.sessionId };
  } catch (error) {
    await stopProcess(driver);
    throw error;
  }
}

// The sessions that warm pages share, by language (see open()): each keeps
// its first window open, and every warm page is a new window beside it.
const warmSessions = new Map();

export async function closeWarm() {
  const sessions = await Promise.allSettled([...warmSessions.values()]);
  warmSessions.clear();
  await Promise.allSettled(sessions.filter((s) => s.status === 'fulfilled').map(async ({ value }) => {
    await fetch(`${value.base}/session/${value.session}`, { method: 'DELETE' }).catch(() => {});
    await stopProcess(value.driver);
  }));
}

class WebKitPage extends BasePage {
  #driver; #base; #session; #size; #screenOffset; #warm = null; #bus;

  // warm: the page is a new window of a browser that stays running (a new
  // web process: no memory cache), as a first visit in a browser already
  // open; closing the page closes the window and leaves the browser running
  // until closeWarm(). One warm page at a time.
  static async open({ width = 1280, height = 800, language = 'en-US', warm = false, accessibility = false } = {}) {
    const self = new WebKitPage('webkit', capabilities);
    if (accessibility) self.#bus = (await accessibilityBus()).address;
    let started;
    if (warm) {
      if (!warmSessions.has(language)) {
        warmSessions.set(language, startSession(language).then(async (s) => {
          const home = await (await fetch(`${s.base}/session/${s.session}/window`)).json();
          return { ...s, home: home.value };
        }));
      }
      started = await warmSessions.get(language);
    } else {
      started = await startSession(language, self.#bus);
      self.#driver = started.driver;
    }
    self.#base = started.base;
    self.#session = started.session;
    if (warm) {
      self.#warm = started;
      const created = await self.#request('POST', '/window/new', { type: 'window' });
      await self.#request('POST', '/window', { handle: created.handle });
    }
    await self.setViewport(width, height);
    return self;
  }

  async #request(method, path, body, inSession = true) {
    const url = `${this.#base}${inSession ? `/session/${this.#session}` : ''}${path}`;
    const response = await fetch(url, {
      method,
      headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await response.json();
    if (!response.ok || json.value?.error) {
      throw new Error(`WebDriver ${method} ${path}: ${json.value?.error ?? response.status}: ${json.value?.message ?? ''}`);
    }
    return json.value;
  }

  // Runs a function's source in the page; a rejected promise or a throw comes back as an error.
  async call(source, args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source})(...Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
    const result = await this.#request('POST', '/execute/async', { script, args });
    if (result && 'error' in result) throw new Error(result.error);
    return result?.value;
  }

  callOn(handle, source, args) { return this.call(source, [handle, ...args]); }

  async goto(url) {
    await this.#request('POST', '/url', { url });
    await this.call(`(${pageRecorder})`, []);
  }

  async #engineDescribe(handle) {
    const id = handle[ELEMENT];
    const [role, name] = await Promise.all([
      this.#request('GET', `/element/${id}/computedrole`),
      this.#request('GET', `/element/${id}/computedlabel`),
    ]);
    return { role: canonicalRole(role), name };
  }

  async find(role, name, { timeout = 5000, within } = {}) {
    const wanted = { role, name: wireName(name) };
    return waitFor(async () => {
      // Candidates by role from the page; WebKit's own role and name decide.
      const candidates = await this.call(`(want, root) => ${ACCESSIBLE}.findAll({ role: want.role }, root)`,
        [wanted, within ?? null]);
      const matching = [];
      for (const handle of candidates) {
        const actual = await this.#engineDescribe(handle);
        const nameOk = name === undefined || (name instanceof RegExp ? name.test(actual.name) : actual.name === name);
        if (actual.role === role && nameOk) matching.push(handle);
      }
      return matching.length === 1 ? matching[0] : false;
    }, { timeout, what: `exactly one element with ${describeWanted(role, name)}` });
  }

  // The role and name WebKit itself gives the element.
  describe(handle) { return this.#engineDescribe(handle); }

  // The element with this id as WebKit's accessibility tree shows it through
  // AT-SPI, or null. The page must have been opened with { accessibility: true }.
  async accessibleNode(id) {
    if (!this.#bus) throw new Error('accessibleNode() needs a WebKit page opened with { accessibility: true }');
    const { stdout } = await promisify(execFile)('/usr/bin/python3', [ATSPI_NODE, id],
      { env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: this.#bus }, timeout: 20000 });
    return JSON.parse(stdout);
  }

  click(handle) { return this.#request('POST', `/element/${handle[ELEMENT]}/click`, {}); }
  type(handle, text) { return this.#request('POST', `/element/${handle[ELEMENT]}/value`, { text }); }

  // A real paste: the text goes to the X clipboard of this display, then Control+V.
  async paste(handle, text) {
    const { name: displayName } = await xDisplay();
    const xclip = startProcess('xclip', ['-selection', 'clipboard', '-quiet', '-loops', '1', '-i'], {
      stdio: ['pipe', 'ignore', 'ignore'], env: { ...process.env, DISPLAY: displayName },
    });
    xclip.stdin.end(text);
    try {
      await sleep(200);
      await this.callOn(handle, '(el) => el.focus()', []);
      await this.press('Control+v');
      await sleep(100);
    } finally {
      await stopProcess(xclip, { graceMs: 200 });
    }
  }

  async press(chord) {
    const { modifiers, key } = parseChord(chord);
    const keys = modifiers.map(webdriverKey);
    const actions = [
      ...keys.map((value) => ({ type: 'keyDown', value })),
      { type: 'keyDown', value: webdriverKey(key) },
      { type: 'keyUp', value: webdriverKey(key) },
      ...keys.reverse().map((value) => ({ type: 'keyUp', value })),
    ];
    await this.#request('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.#request('DELETE', '/actions');
  }

  async focused() {
    const active = await this.#request('GET', '/element/active').catch(() => null);
    if (!active) return null;
    const isBody = await this.callOn(active, '(el) => el === document.body || el === document.documentElement', []);
    return isBody ? null : this.#engineDescribe(active);
  }

  async screenshot(path) {
    const png = await this.#request('GET', '/screenshot');
    await writeFile(path, Buffer.from(png, 'base64'));
  }

  // Real pointer input on this display, for what WebDriver's actions get wrong.
  async #xdotool(...args) {
    const { name: displayName } = await xDisplay();
    await promisify(execFile)('xdotool', args.map(String), { env: { ...process.env, DISPLAY: displayName } });
  }

  // Where the page's viewport starts on the X screen: the pointer is moved
  // there and the page tells where it saw it. The toolbar stays where it is
  // when the window is resized, so this is asked once.
  async #viewportOnScreen() {
    if (this.#screenOffset) return this.#screenOffset;
    await this.call(`() => { window.__driverPointer = null; addEventListener('pointermove',
      (e) => { window.__driverPointer = [e.clientX, e.clientY]; }, { capture: true, once: true }); }`, []);
    const [w, h] = this.#size;
    await this.#xdotool('mousemove', 0, 0);
    await sleep(50);
    const at = [400 + Math.round(w / 4), 200 + Math.round(h / 4)];
    await this.#xdotool('mousemove', ...at);
    const seen = await waitFor(() => this.call('() => window.__driverPointer', []),
      { timeout: 3000, what: 'the page to see the X pointer' });
    this.#screenOffset = [at[0] - seen[0], at[1] - seen[1]];
    return this.#screenOffset;
  }

  async mouseDrag(x0, y0, x1, y1, { button = 'left', steps = 10 } = {}) {
    if (button === 'right') {
      // WebKitWebDriver never releases the right button once the contextmenu
      // event has fired: the page would see no pointerup, and every later
      // press as a chord. Real X input has none of that.
      const [dx, dy] = await this.#viewportOnScreen();
      const screen = (x, y) => [Math.round(x + dx), Math.round(y + dy)];
      await this.#xdotool('mousemove', ...screen(x0, y0));
      await this.#xdotool('mousedown', 3);
      for (let i = 1; i <= steps; i++) {
        await this.#xdotool('mousemove', ...screen(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps));
        await sleep(16);
      }
      await this.#xdotool('mouseup', 3);
      await sleep(50);
      return;
    }
    const b = BUTTONS[button];
    const moves = Array.from({ length: steps }, (_, i) => ({
      type: 'pointerMove', duration: 16, origin: 'viewport',
      x: Math.round(x0 + ((x1 - x0) * (i + 1)) / steps), y: Math.round(y0 + ((y1 - y0) * (i + 1)) / steps),
    }));
    const actions = [
      { type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x0), y: Math.round(y0) },
      { type: 'pointerDown', button: b },
      ...moves,
      { type: 'pointerUp', button: b },
    ];
    await this.#request('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
    await this.#request('DELETE', '/actions');
  }

  consoleMessages() { return this.call('() => window.__driverLog ? window.__driverLog.console : []', []); }
  pageErrors() { return this.call('() => window.__driverLog ? window.__driverLog.errors : []', []); }
  requests() {
    return this.call(`() => performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .map((e) => ({ url: e.name }))`, []);
  }

  // Sets the window so that the page gets width × height CSS pixels; below
  // minWidth the window stays wider, and the page reports what it really got.
  async setViewport(width, height) {
    for (let attempt = 0; attempt < 3; attempt++) {
      const inner = await this.call('() => [innerWidth, innerHeight]', []);
      if (inner[0] === width && inner[1] === height) break;
      const rect = await this.#request('GET', '/window/rect');
      await this.#request('POST', '/window/rect', {
        width: rect.width + (width - inner[0]), height: rect.height + (height - inner[1]),
      });
    }
    this.#size = await this.call('() => [innerWidth, innerHeight]', []);
  }

  viewport() { return { width: this.#size[0], height: this.#size[1] }; }

  // Why the browser behind this page is gone (its session ended, its window
  // closed, its driver not answering), or null while it is there.
  async lost() {
    try {
      await this.#request('GET', '/window');
      return null;
    } catch (error) {
      // A warm browser that is gone is started afresh for the next warm page.
      for (const [language, session] of warmSessions) {
        if (await session.catch(() => null) === this.#warm) warmSessions.delete(language);
      }
      return error.message;
    }
  }

  async close() {
    if (this.#warm) {
      await this.#request('DELETE', '/window').catch(() => {});
      await this.#request('POST', '/window', { handle: this.#warm.home }).catch(() => {});
      return;
    }
    if (this.#session) await this.#request('DELETE', '').catch(() => {});
    await stopProcess(this.#driver);
  }
}

export const open = (options) => WebKitPage.open(options);
