// Debian's Chromium through playwright-core (Chrome DevTools Protocol).
import { chromium } from 'playwright-core';
import { BasePage, pageCspReporter } from './page.mjs';
import { describeWanted } from './accessible.mjs';
import { waitFor } from './processes.mjs';

export const capabilities = {
  freshContext: true,
  pdf: true,
  early: true,
  reload: true,
  touch: true,
  accessibilityTree: false,
  accessibleNode: true,
  consoleMessages: true,
  pageErrors: true,
  requests: true,
  offline: true,
  realPaste: true,
  deviceScaleFactor: true,
  minWidth: 0,
  notes: {
    accessibilityTree: "roles and names come from Playwright's own ARIA computation in the page, not from Chromium's accessibility tree",
  },
};

const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A function the page can run, from its source: Playwright passes one argument.
function spread(source) {
  // eslint-disable-next-line no-new-func -- Node side only; the page gets the source
  return new Function('args', `return (${source})(...args);`);
}

// The browser that warm pages share (see open()).
let warmBrowser = null;

export async function closeWarm() {
  const browser = await warmBrowser?.catch(() => null);
  warmBrowser = null;
  await browser?.close();
}

// An element's node in Chromium's own accessibility tree (the DevTools
// Protocol's), in the driver's terms: role, name, description, live, atomic,
// focused, and its text (the text of its descendants, in order).
function chromiumNode(nodes, backendNodeId) {
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const node = nodes.find((n) => n.backendDOMNodeId === backendNodeId && !n.ignored);
  if (!node) return null;
  const texts = [];
  const collect = (n) => {
    if (!n) return;
    if (n.role?.value === 'StaticText') {
      texts.push(n.name?.value ?? '');
      return;
    }
    for (const id of n.childIds ?? []) collect(byId.get(id));
  };
  collect(node);
  const properties = Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value?.value]));
  return {
    role: node.role?.value ?? null,
    name: node.name?.value ?? '',
    description: node.description?.value ?? '',
    live: properties.live ?? null,
    atomic: properties.atomic === true,
    focused: properties.focused === true,
    text: texts.join(' ').replace(/\s+/g, ' ').trim(),
  };
}

class ChromiumPage extends BasePage {
  #browser; #context; #page; #cdp; #crashed = false; #console = []; #errors = []; #requests = [];

  // warm: the page gets a fresh context (no cache, no storage) in a browser
  // that stays running, as a first visit in a browser already open; closing
  // the page leaves the browser running until closeWarm().
  static async open({ width = 1280, height = 800, language = 'en-US', deviceScaleFactor = 1, touch = false, warm = false } = {}) {
    const self = new ChromiumPage('chromium', capabilities);
    const launch = () => chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ARGS });
    let browser;
    if (warm) {
      // (a warm browser that has gone away is started afresh)
      if (!(await warmBrowser?.catch(() => null))?.isConnected()) warmBrowser = launch();
      browser = await warmBrowser;
    } else {
      self.#browser = await launch();
      browser = self.#browser;
    }
    self.#context = await browser.newContext({
      viewport: { width, height }, locale: language, deviceScaleFactor, hasTouch: touch,
    });
    await self.#context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await self.#context.addInitScript(`(${pageCspReporter})()`);
    const page = await self.#context.newPage();
    self.#page = page;
    page.on('console', (m) => self.#console.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => self.#errors.push(String(e)));
    page.on('crash', () => { self.#crashed = true; });
    page.on('request', (r) => self.#requests.push({ url: r.url(), method: r.method() }));
    page.on('requestfailed', (r) => self.#requests.push({ url: r.url(), method: r.method(), failed: r.failure()?.errorText }));
    return self;
  }

  call(source, args) { return this.#page.evaluate(spread(source), args); }

  // Why the browser behind this page is gone, or null while it is there.
  async lost() {
    if (this.#crashed) return 'the page\'s renderer crashed';
    if (!this.#context.browser()?.isConnected()) return 'the browser is no longer connected';
    if (this.#page.isClosed()) return 'the page was closed';
    return null;
  }
  callOn(handle, source, args) { return handle.evaluate(spreadOn(source), args); }

  async goto(url) { await this.#page.goto(url, { waitUntil: 'load' }); }
  // The page printed to a PDF file on a paper ('A4', 'Letter'), as a
  // printer set to it would print it.
  async pdf(file, paper) { await this.#page.pdf({ path: file, format: paper }); }

  // Returns once the markup has an element the selector finds, while the
  // page's scripts may still be loading.
  async gotoEarly(url, selector) {
    await this.#page.goto(url, { waitUntil: 'commit' });
    await this.#page.waitForSelector(selector, { state: 'attached' });
  }
  // A reload as the browser's own button does it: form controls are restored.
  async reload() { await this.#page.reload({ waitUntil: 'load' }); }

  async find(role, name, { timeout = 5000, within } = {}) {
    const locator = (within ?? this.#page).getByRole(role, name === undefined ? {} : { name, exact: true });
    await waitFor(async () => (await locator.count()) === 1,
      { timeout, what: `exactly one element with ${describeWanted(role, name)}` });
    return locator;
  }

  click(handle) { return handle.click(); }
  type(handle, text) { return handle.pressSequentially(text); }

  async paste(handle, text) {
    await this.#page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await handle.focus();
    await this.#page.keyboard.press('ControlOrMeta+V');
  }

  press(chord) { return this.#page.keyboard.press(chord); }

  async focused() {
    const active = this.#page.locator('*:focus');
    if ((await active.count()) === 0) return null;
    const line = (await active.first().ariaSnapshot()).split('\n')[0];
    const match = /^- ([\w-]+)(?: "((?:[^"\\]|\\.)*)")?/.exec(line);
    if (!match) return { role: null, name: line };
    return { role: match[1], name: match[2] === undefined ? '' : JSON.parse(`"${match[2]}"`) };
  }

  // The element with this id as Chromium's accessibility tree has it, or null.
  async accessibleNode(id) {
    if (!this.#cdp) {
      this.#cdp = await this.#context.newCDPSession(this.#page);
      await this.#cdp.send('Accessibility.enable');
    }
    const { result } = await this.#cdp.send('Runtime.evaluate',
      { expression: `document.getElementById(${JSON.stringify(id)})` });
    if (!result.objectId) return null;
    const { node } = await this.#cdp.send('DOM.describeNode', { objectId: result.objectId });
    await this.#cdp.send('Runtime.releaseObject', { objectId: result.objectId });
    const { nodes } = await this.#cdp.send('Accessibility.getFullAXTree');
    return chromiumNode(nodes, node.backendNodeId);
  }

  async screenshot(path) { await this.#page.screenshot({ path }); }

  async mouseDrag(x0, y0, x1, y1, { button = 'left', steps = 10 } = {}) {
    const { mouse } = this.#page;
    await mouse.move(x0, y0);
    await mouse.down({ button });
    await mouse.move(x1, y1, { steps });
    await mouse.up({ button });
  }

  async tap(x, y) { await this.#page.touchscreen.tap(x, y); }
  async setOffline(offline) { await this.#context.setOffline(offline); }
  consoleMessages() { return [...this.#console]; }
  pageErrors() { return [...this.#errors]; }
  requests() { return [...this.#requests]; }
  setViewport(width, height) { return this.#page.setViewportSize({ width, height }); }

  async close() {
    await this.#context?.close().catch(() => {});
    await this.#browser?.close();
  }
}

function spreadOn(source) {
  // eslint-disable-next-line no-new-func -- Node side only; the page gets the source
  return new Function('el', 'args', `return (${source})(el, ...args);`);
}

export const open = (options) => ChromiumPage.open(options);
