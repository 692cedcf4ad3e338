// What the page tests share: the built site, served once for the whole run,
// and the steps a person takes on the page, in words of the page's contract
// (roles, names, the design's ids). Each test module's before() calls
// prepareSite(); the first call builds the site when it is missing or older
// than its sources, and starts the one server.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { sleep, waitFor } from '../driver/processes.mjs';

export const RESULT_IDS = ['appAmt', 'AppAmount', 'mlha'];
export const CAPTIONS = {
  AppRate: 'Emitter Application Rate (l/h)',
  Duration: 'Specify duration of irrigation (h)',
  btwL: 'Distance between Laterals (m)',
  onL: 'Emitter Spacing along Laterals (m)',
};
export const CHARTS = [
  { id: 'Chart1', name: 'Wide Pattern' },
  { id: 'Chart2', name: 'Narrow Pattern' },
];
export const START = {
  results: { appAmt: '13', AppAmount: '10', mlha: '0.13' },
  line: 'You have applied: 13 mm or 10 litres/emitter or 0.13 Ml/ha',
  descriptions: [
    'Wetting front 371 mm to each side of the emitter and 423 mm deep.',
    'Wetting front 211 mm to each side of the emitter and 747 mm deep.',
  ],
};

// ---- The site -----------------------------------------------------------------

let prepared = null;

function newestSource(root) {
  const places = ['web/site', 'web/core', 'calc', 'chart', 'session'];
  const files = ['web/build.sh', 'web/CMakeLists.txt', 'CMakeLists.txt', 'CMakePresets.json'];
  let newest = Math.max(...files.map((file) => statSync(path.join(root, file)).mtimeMs));
  for (const place of places) {
    for (const entry of readdirSync(path.join(root, place), { withFileTypes: true })) {
      if (entry.isFile()) newest = Math.max(newest, statSync(path.join(root, place, entry.name)).mtimeMs);
    }
  }
  return newest;
}

function siteIsCurrent(root) {
  try {
    return statSync(path.join(root, 'build/web/site/index.html')).mtimeMs >= newestSource(root);
  } catch {
    return false;
  }
}

// Builds the site into build/web/site/ unless it is newer than its sources.
export function ensureBuilt(root) {
  if (!siteIsCurrent(root)) {
    execFileSync('bash', [path.join(root, 'scripts/build.sh'), 'web'], { stdio: ['ignore', 'ignore', 'inherit'] });
  }
}

// The core as the page loads it, in Node: the built module with its
// WebAssembly handed in (it is built for the browser, which fetches it).
export async function loadCore(root) {
  ensureBuilt(root);
  const site = path.join(root, 'build/web/site');
  const { default: createSoakmark } = await import(pathToFileURL(path.join(site, 'soakmark.js')));
  return createSoakmark({ wasmBinary: readFileSync(path.join(site, 'soakmark.wasm')) });
}

// The design's tables, from the core the site's build runs in Node.
export async function loadDesign(root) {
  ensureBuilt(root);
  const tools = path.join(root, 'build/web/core/web');
  const { default: createTools } = await import(pathToFileURL(path.join(tools, 'soakmark-site-tools.mjs')));
  const core = await createTools({ wasmBinary: readFileSync(path.join(tools, 'soakmark-site-tools.wasm')) });
  return core.design();
}

// Builds the site when needed and serves it; resolves to its base URL.
export function prepareSite({ root, serve }) {
  prepared ??= (async () => {
    ensureBuilt(root);
    return serve('build/web/site');
  })();
  return prepared;
}

export const siteBase = () => prepared;

export function axeSource(root) {
  return readFileSync(path.join(root, 'web/node_modules/axe-core/axe.min.js'), 'utf8');
}

// ---- Checks -----------------------------------------------------------------

// Collects every failed expectation of a test, so that one run of a table
// tells all its failures; throws them together at the end.
// Objects compare by their keys and values, whatever order an engine hands
// the keys back in.
export function canonical(value) {
  return JSON.stringify(value, (_, v) => (v && typeof v === 'object' && !Array.isArray(v)
    ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, v[k]])) : v));
}

export class Checks {
  #failures = [];

  equal(actual, expected, what) {
    const same = canonical(actual) === canonical(expected);
    if (!same) this.#failures.push(`${what}: got ${canonical(actual)}, expected ${canonical(expected)}`);
    return same;
  }

  true(condition, what) {
    if (!condition) this.#failures.push(what);
    return Boolean(condition);
  }

  fail(what) { this.#failures.push(what); }

  get failed() { return this.#failures.length > 0; }

  done() {
    if (this.#failures.length) {
      throw new Error(`${this.#failures.length} failed:\n  - ${this.#failures.join('\n  - ')}`);
    }
  }
}

// ---- The page ---------------------------------------------------------------

// Opens the page, or a link to it with this fragment, and waits until it has
// started: the running core has shown its first answer (the class ready on
// the root; the markup alone already shows the window as built).
export async function openPage(page, fragment = '') {
  const base = siteBase();
  if (!base) throw new Error('prepareSite() was not called in the module\'s before()');
  const url = `${await base}${fragment ? `#${fragment}` : ''}`;
  await page.goto(url);
  // WebKit's driver now and then reports a navigation as done while its
  // window still shows an empty document, not the page's: the page is then
  // asked for once more. The page's markup has its window from the first
  // byte on, so this waits on no script of it.
  const arrived = () => page.evaluate(() => document.getElementById('form2') !== null);
  if (!await waitFor(arrived, { timeout: 5000, what: 'the page\'s document' }).then(() => true, () => false)) {
    console.log(`  (no document of the page after its navigation; asked for it again)`);
    await page.goto(url);
  }
  try {
    await waitFor(() => page.evaluate(() => document.documentElement.classList.contains('ready')),
                  { timeout: 30000, what: 'the page to start (ready)' });
  } catch (error) {
    const seen = await page.evaluate(() => ({
      readyState: document.readyState, form2: document.getElementById('form2')?.childElementCount,
    })).catch((e) => String(e));
    throw new Error(`${error.message}; page: ${JSON.stringify(seen)}; errors: ${JSON.stringify(await page.pageErrors())}`
      + `; console: ${JSON.stringify(await page.consoleMessages())}`);
  }
  await sleep(50);
}

// The text of an element that shows on the screen: without what only a
// screen reader gets (hidden, or clipped to a box of at most one pixel).
export const VISIBLE_TEXT = `(el) => {
  const clipped = (node) => {
    const r = node.getBoundingClientRect();
    if (r.width > 1 || r.height > 1) return false;
    const s = getComputedStyle(node);
    return s.overflow !== 'visible' || (s.clipPath && s.clipPath !== 'none') || (s.clip && s.clip !== 'auto');
  };
  const shown = (node) => {
    if (node.nodeType === Node.TEXT_NODE) return node.data;
    if (node.nodeType !== Node.ELEMENT_NODE || node.hidden || clipped(node)) return '';
    return [...node.childNodes].map(shown).join('');
  };
  return shown(el);
}`;

// The page's two faces loaded, as the page itself waits for them. (Not
// document.fonts.ready: Firefox now and then leaves it pending on a page
// whose faces stand in its own style, though every face has loaded.)
export function facesLoaded(page) {
  return page.evaluate(() => Promise.all(['400', '700'].map((w) => document.fonts.load(`${w} 16px "Liberation Sans"`)))
    .then(() => true));
}

// The page paints a chart's new scene in a task after the event's own: two
// frames and a task later it has.
export function painted(page) {
  return page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)));
  }));
}

// The state a person sees: field texts, result texts, the line as read,
// the charts' descriptions, the checked radio.
export function state(page) {
  return page.call(`(ids) => {
    const visibleText = ${VISIBLE_TEXT};
    const norm = (s) => (s ?? '').replace(/\\s+/g, ' ').trim();
    const line = document.getElementById('ResultLine');
    const describedBy = (el) => (el?.getAttribute('aria-describedby') ?? '').split(/\\s+/).filter(Boolean)
      .map((id) => norm(document.getElementById(id)?.textContent)).join(' ');
    const checked = document.querySelector('#IniHead input[type="radio"]:checked');
    return {
      fields: Object.fromEntries(['AppRate', 'Duration', 'onL', 'btwL'].map((id) => [id, document.getElementById(id)?.value])),
      results: Object.fromEntries(ids.map((id) => [id, norm(visibleText(document.getElementById(id)))])),
      line: norm(visibleText(line)),
      descriptions: ['Chart1', 'Chart2'].map((id) => describedBy(document.getElementById(id))),
      radio: checked ? norm(checked.labels?.[0]?.textContent ?? checked.value) : null,
    };
  }`, [RESULT_IDS]);
}

// Replaces a field's text as a person would after selecting it all: the
// field is cleared, then the text is typed.
export async function fill(page, id, text) {
  const field = await page.find('textbox', CAPTIONS[id]);
  await page.callOn(field, '(el) => { el.focus(); el.value = ""; }', []);
  if (text !== '') await page.type(field, text);
  return field;
}

export async function fillAll(page, inputs) {
  for (const [id, text] of Object.entries(inputs)) await fill(page, id, text);
}

export async function recalculate(page) {
  await page.click(await page.find('button', 'Recalculate'));
}

// The open message: { name, text } or null. The text is the dialog's own
// text without its buttons, whitespace collapsed.
export async function dialogShown(page) {
  return page.evaluate(() => {
    const norm = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
    const open = [...document.querySelectorAll('[role="alertdialog"]')].filter((d) => d.checkVisibility?.() ?? d.offsetParent !== null);
    if (open.length === 0) return null;
    if (open.length > 1) return { name: null, text: `(${open.length} dialogs open)`, count: open.length };
    const d = open[0];
    const byIds = (attr) => (d.getAttribute(attr) ?? '').split(/\s+/).filter(Boolean)
      .map((id) => norm(document.getElementById(id)?.textContent)).join(' ');
    const copy = d.cloneNode(true);
    copy.querySelectorAll('button, summary, details, [id]').forEach((e) => {
      if (e.tagName === 'BUTTON' || e.tagName === 'DETAILS' || e.id === d.getAttribute('aria-labelledby')) e.remove();
    });
    return {
      name: norm(d.getAttribute('aria-label')) || byIds('aria-labelledby'),
      description: byIds('aria-describedby'),
      text: norm(copy.textContent),
      count: 1,
    };
  });
}

// Waits briefly for a message to open (or for none): a dialog opens in the
// same task as the event, so a short wait is enough.
export async function awaitDialog(page, { timeout = 1500 } = {}) {
  const end = Date.now() + timeout;
  let shown = await dialogShown(page);
  while (!shown && Date.now() < end) {
    await sleep(50);
    shown = await dialogShown(page);
  }
  return shown;
}

// Closes the message with a key and waits until it is gone and the page
// behind takes input again (the focus no longer in an inert part).
export async function closeDialog(page, key = 'Enter') {
  await page.press(key);
  await waitFor(async () => (await dialogShown(page)) === null, { timeout: 3000, what: `the message to close on ${key}` });
  await waitFor(() => page.evaluate(() => {
    const el = document.activeElement;
    return el && el !== document.body && !el.closest('[inert]');
  }), { timeout: 1000, what: 'the page behind the message to take input again' }).catch(() => {});
}

// The box of each element with one of these ids, relative to #form2.
export function boxes(page, ids) {
  return page.evaluate((list) => {
    const form = document.getElementById('form2').getBoundingClientRect();
    return Object.fromEntries(list.map((id) => {
      const el = document.getElementById(id);
      if (!el) return [id, null];
      const r = el.getBoundingClientRect();
      return [id, { left: r.left - form.left, top: r.top - form.top, width: r.width, height: r.height }];
    }));
  }, ids);
}

// The centre of an element with this id, in viewport pixels.
export async function centreOf(page, id) {
  return page.evaluate((i) => {
    const r = document.getElementById(i).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2, left: r.left, top: r.top, width: r.width, height: r.height };
  }, id);
}

// A click where a person would click, at the centre of an element: a press
// and release at one point, whatever lies on top there.
export async function clickAt(page, id) {
  const c = await centreOf(page, id);
  await page.mouseDrag(c.x, c.y, c.x, c.y, { steps: 1 });
}

// ---- What must never happen -------------------------------------------------

// Fails when the page logged anything, threw, or asked for anything outside
// its origin. Called at the end of every page test. The engines without a
// console of their own record only what happens after goto() (the driver's
// capabilities say so); the policy tests list that gap as a skip.
export async function expectQuiet(page, checks = new Checks()) {
  const base = new URL(await siteBase());
  const messages = await page.consoleMessages();
  const errors = await page.pageErrors();
  const requests = await page.requests();
  checks.equal(messages, [], 'console messages');
  checks.equal(errors, [], 'page errors');
  const outside = requests.filter((r) => {
    if (/^(data|blob|about):/.test(r.url)) return false;
    return new URL(r.url).origin !== base.origin;
  });
  checks.equal(outside, [], 'requests outside the page\'s origin');
  const failed = requests.filter((r) => r.failed);
  checks.equal(failed, [], 'failed requests');
  return checks;
}

// Ends a test: every check so far, then the quiet page.
export async function finish(page, checks) {
  await expectQuiet(page, checks);
  checks.done();
}
