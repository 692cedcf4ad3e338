// Debian's Firefox ESR through puppeteer-core over WebDriver BiDi.
import puppeteer from 'puppeteer-core';
import { BasePage, ACCESSIBLE, pageCspReporter } from './page.mjs';
import { ROLE_SYNONYMS, describeWanted, wireName } from './accessible.mjs';
import { parseChord } from './keys.mjs';
import { waitFor } from './processes.mjs';

export const capabilities = {
  freshContext: true,
  pdf: false,
  early: true,
  reload: true,
  touch: true,
  accessibilityTree: true,
  accessibleNode: false,
  consoleMessages: true,
  pageErrors: true,
  requests: true,
  offline: true,
  realPaste: true,
  deviceScaleFactor: true,
  minWidth: 0,
  notes: {
    pdf: "the tests print a page to a PDF through Chromium's own printing only",
    accessibilityTree: "find() asks Firefox's accessibility tree (BiDi locateNodes); focused() uses the page-side computation, as BiDi cannot name a given node",
    accessibleNode: "WebDriver BiDi cannot read a node of the accessibility tree, and headless Firefox has none for AT-SPI; Firefox's tree is heard through Orca (web/tests/orca)",
  },
};

const EXECUTABLE = '/usr/lib/firefox-esr/firefox-esr';
const BUTTONS = { left: 'left', middle: 'middle', right: 'right' };

// Puppeteer's aria/ selector takes attributes in brackets: a name with
// brackets, or a pattern, goes through the page-side computation instead.
const ariaSelectable = (name) => typeof name === 'string' && !/[[\]]/.test(name);

// Firefox's accessibility tree may call a role by its ARIA 1.3 synonym.
const treeRoles = (role) => [role, ...Object.keys(ROLE_SYNONYMS).filter((s) => ROLE_SYNONYMS[s] === role)];

// The browser that warm pages share, by language (see open()).
const warmBrowsers = new Map();

export async function closeWarm() {
  const browsers = await Promise.allSettled([...warmBrowsers.values()]);
  warmBrowsers.clear();
  await Promise.allSettled(browsers.filter((b) => b.status === 'fulfilled').map((b) => b.value.close()));
}

class FirefoxPage extends BasePage {
  #browser; #context; #page; #crashed = false; #early = false; #console = []; #errors = []; #requests = [];

  // warm: the page gets a fresh browser context (no cache, no storage) in a
  // browser that stays running, as a first visit in a browser already open;
  // closing the page leaves the browser running until closeWarm().
  static async open({ width = 1280, height = 800, language = 'en-US', deviceScaleFactor = 1, touch = false, warm = false } = {}) {
    const self = new FirefoxPage('firefox', capabilities);
    const launch = () => puppeteer.launch({
      browser: 'firefox',
      executablePath: EXECUTABLE,
      headless: true,
      extraPrefsFirefox: {
        'intl.accept_languages': language,
        'intl.locale.requested': language,
        // the async clipboard without a user gesture, as paste() needs it
        'dom.events.testing.asyncClipboard': true,
      },
    });
    let page;
    if (warm) {
      // (a warm browser that has gone away is started afresh)
      if (!(await warmBrowsers.get(language)?.catch(() => null))?.connected) warmBrowsers.set(language, launch());
      self.#context = await (await warmBrowsers.get(language)).createBrowserContext();
      page = await self.#context.newPage();
    } else {
      self.#browser = await launch();
      page = await self.#browser.newPage();
    }
    self.#page = page;
    await page.setViewport({ width, height, deviceScaleFactor, hasTouch: touch });
    await page.evaluateOnNewDocument(`(${pageCspReporter})()`);
    page.on('console', (m) => self.#console.push({ type: m.type(), text: m.text() }));
    page.on('pageerror', (e) => self.#errors.push(String(e)));
    page.on('error', () => { self.#crashed = true; });
    page.on('request', (r) => self.#requests.push({ url: r.url(), method: r.method() }));
    page.on('requestfailed', (r) => self.#requests.push({ url: r.url(), method: r.method(), failed: r.failure()?.errorText }));
    return self;
  }

  call(source, args) {
    return this.#page.evaluate(`(${source})(...${JSON.stringify(args)})`);
  }

  // Why the browser behind this page is gone, or null while it is there.
  async lost() {
    if (this.#crashed) return 'the page crashed';
    if (!this.#page.browser().connected) return 'the browser is no longer connected';
    if (this.#page.isClosed()) return 'the page was closed';
    return null;
  }

  callOn(handle, source, args) {
    // eslint-disable-next-line no-new-func -- Node side only; the page gets the source
    return handle.evaluate(new Function('el', 'args', `return (${source})(el, ...args);`), args);
  }

  async goto(url) { await this.#page.goto(url, { waitUntil: 'load' }); }
  // Returns once the markup has an element the selector finds, while the
  // page's scripts may still be loading.
  async gotoEarly(url, selector) {
    this.#early = true;
    this.#page.goto(url, { waitUntil: 'load' }).catch(() => {});
    await this.#page.waitForSelector(selector);
  }
  // A reload as the browser's own button does it: form controls are restored.
  async reload() { await this.#page.reload({ waitUntil: 'load' }); }

  async find(role, name, { timeout = 5000, within } = {}) {
    // Firefox's accessibility tree answers a page that is still loading only
    // once it has loaded; meanwhile (after gotoEarly) the page-side
    // computation finds it.
    const loading = this.#early && await this.#page.evaluate(() => document.readyState !== 'complete');
    const query = ariaSelectable(name) && !loading
      ? async () => {
        const scope = within ?? this.#page;
        const lists = await Promise.all(treeRoles(role).map((r) => scope.$$(`aria/${name}[role="${r}"]`)));
        return lists.flat();
      }
      : async () => {
        // eslint-disable-next-line no-new-func -- Node side only; the page gets the source
        const findAll = new Function('want', 'root', `return ${ACCESSIBLE}.findAll(want, root);`);
        const list = await this.#page.evaluateHandle(findAll, { role, name: wireName(name) }, within ?? null);
        const properties = [...(await list.getProperties()).values()];
        await list.dispose();
        return properties.map((p) => p.asElement()).filter(Boolean);
      };
    const found = await waitFor(async () => {
      const handles = await query();
      return handles.length === 1 ? handles[0] : false;
    }, { timeout, what: `exactly one element with ${describeWanted(role, name)}` });
    return found;
  }

  click(handle) { return handle.click(); }
  type(handle, text) { return handle.type(text); }

  async paste(handle, text) {
    await this.#page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await handle.focus();
    await this.press('Control+v');
  }

  async press(chord) {
    const { modifiers, key } = parseChord(chord);
    const { keyboard } = this.#page;
    for (const m of modifiers) await keyboard.down(m);
    await keyboard.press(key);
    for (const m of modifiers.reverse()) await keyboard.up(m);
  }

  async screenshot(path) { await this.#page.screenshot({ path }); }

  async mouseDrag(x0, y0, x1, y1, { button = 'left', steps = 10 } = {}) {
    const { mouse } = this.#page;
    await mouse.move(x0, y0);
    await mouse.down({ button: BUTTONS[button] });
    await mouse.move(x1, y1, { steps });
    await mouse.up({ button: BUTTONS[button] });
  }

  async tap(x, y) { await this.#page.touchscreen.tap(x, y); }
  async setOffline(offline) { await this.#page.setOfflineMode(offline); }
  consoleMessages() { return [...this.#console]; }
  pageErrors() { return [...this.#errors]; }
  requests() { return [...this.#requests]; }

  async setViewport(width, height) {
    const current = this.#page.viewport() ?? {};
    await this.#page.setViewport({ ...current, width, height });
  }

  async close() {
    await this.#context?.close().catch(() => {});
    await this.#browser?.close();
  }
}

export const open = (options) => FirefoxPage.open(options);
