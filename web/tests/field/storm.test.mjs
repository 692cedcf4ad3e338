// The page under a storm of seeded random input, and a megabyte pasted into
// a field. The storm (Chromium) mixes taps, clicks, mouse and finger drags of
// every size and direction in and out of the charts, keys, typing beyond
// ASCII, pastes of a byte to a megabyte, messages dismissed as they come,
// windows resized across the two layouts and links opened in the page.
// Throughout, nothing may be thrown or logged as an error, the page must
// answer within a second after every event, stay under 256 MB and never add
// to the browser's history; afterwards a plain calculation must come out
// right. It prints its seed; SOAKMARK_STORM_SEED replays a storm and
// SOAKMARK_STORM_EVENTS sets its length.
import {
  CAPTIONS, Checks, awaitDialog, closeDialog, fill, finish, openPage, prepareSite, recalculate, siteBase, state,
} from '../page/site.mjs';
import { line, openChromium, sleep, touchPath, waitReady } from './chromium.mjs';

export const before = prepareSite;

const MEGABYTE = 1 << 20;
const ANSWER_MS = 1000;
const MEMORY_LIMIT = 256 * MEGABYTE;
const notValid = /^'(.*) … (.*)' is not a valid floating point value\.$/s;

// A megabyte with ends that can be told from its middle.
function megabyte() {
  const head = 'START-';
  const tail = '-END';
  const middle = 'abcdefghij'.repeat(Math.ceil(MEGABYTE / 10)).slice(0, MEGABYTE - head.length - tail.length);
  return head + middle + tail;
}

// ---- The storm's random choices ----------------------------------------------

// mulberry32: small, fast and the same everywhere for a seed.
function random(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const r = {
    next,
    int: (lo, hi) => lo + Math.floor(next() * (hi - lo + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
    weighted(table) {
      const total = table.reduce((s, [w]) => s + w, 0);
      let x = next() * total;
      for (const [w, value] of table) {
        x -= w;
        if (x < 0) return value;
      }
      return table[table.length - 1][1];
    },
  };
  return r;
}

const KEYS = ['Tab', 'Shift+Tab', 'Enter', ' ', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', '+', '-', '=', '0',
  'Home', 'End', 'Escape', 'Backspace', 'Delete', 'Control+a', 'Control+z', 'Shift+ArrowLeft', 'PageDown', 'PageUp'];
const TEXTS = ['2', '0.5', '1e308', '-1', ',', '.', '½', 'é', 'ß', '€', '日本語', '😀', 'Ω≈ç√', '\u200b', 'ﬁ', '١٢٣', ' ', 'NaN', 'inf', '0x10'];
// Sizes of pastes, with their weights: mostly small, now and then a megabyte.
const PASTE_SIZES = [[30, 1], [30, 7], [20, 64], [15, 1000], [8, 10_000], [4, 100_000], [4, MEGABYTE]];
const WIDTHS = [320, 360, 500, 700, 860, 861, 862, 863, 900, 1024, 1261, 1262, 1280, 1600];
const DRAG_SHAPES = ['normal', 'tiny', 'huge', 'reversed', 'off the page'];

// The page's state the storm draws its targets from.
function layout() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  };
  const onScreen = (b) => b.width > 0 && b.height > 0 && b.top < innerHeight && b.top + b.height > 0;
  return {
    width: innerWidth,
    height: innerHeight,
    charts: ['Chart1', 'Chart2'].map((id) => box(document.getElementById(id))).filter(onScreen),
    controls: [...document.querySelectorAll('input, button, canvas, label.radio, dialog button')]
      .map(box).filter(onScreen),
    fieldFocused: document.activeElement instanceof HTMLInputElement && document.activeElement.type === 'text',
    fields: [...document.querySelectorAll('input[type="text"]')].map(box).filter(onScreen),
    dialog: document.querySelector('dialog[open]') !== null,
  };
}

const inside = (rng, b) => ({ x: b.left + rng.next() * b.width, y: b.top + rng.next() * b.height });

// Two points of a drag in or about a box, by shape.
function dragPoints(rng, b, view, shape) {
  const a = inside(rng, b);
  switch (shape) {
    case 'tiny': return [a, { x: a.x + rng.pick([-1, 0, 1, 2]), y: a.y + rng.pick([-1, 0, 1, 2]) }];
    case 'huge': return [a, { x: rng.pick([-view.width, 2 * view.width]), y: rng.pick([-view.height, 2 * view.height]) }];
    case 'reversed': return [a, { x: a.x - rng.int(17, 200), y: a.y - rng.int(17, 200) }];
    case 'off the page': return [a, { x: rng.pick([-50, view.width + 50]), y: rng.int(-50, view.height + 50) }];
    default: return [a, inside(rng, b)];
  }
}

// Keeps a touch point on the screen: the protocol drops touches outside it.
const onScreenPoint = (p, view) => ({ x: Math.max(0, Math.min(view.width - 1, p.x)), y: Math.max(0, Math.min(view.height - 1, p.y)) });

const at = (p) => `${Math.round(p.x)},${Math.round(p.y)}`;

// One event of the storm; returns a word for the tally, and leaves what it
// did in tally.detail.
async function stormEvent(rng, s, tally) {
  const { page, cdp } = s;
  const view = await page.evaluate(layout);
  if (view.dialog) {
    // A message is dismissed as it comes, in any of the ways it can be.
    tally.dialogs++;
    tally.detail = '';
    const how = rng.pick(['Enter', 'Escape', 'Space', 'click']);
    if (how === 'click') {
      // The browser's own pinch zoom may have carried OK out of reach of the
      // pointer: then the message is dismissed from the keyboard.
      const clicked = await page.locator('dialog[open] button').click({ timeout: 2000 }).then(() => true, () => false);
      if (!clicked) {
        await page.keyboard.press('Escape');
        return 'dismiss Escape, OK out of reach';
      }
    } else {
      await page.keyboard.press(how === 'Space' ? ' ' : how);
    }
    return `dismiss ${how}`;
  }
  tally.detail = '';
  const kind = rng.weighted([
    [10, 'click'], [10, 'click control'], [8, 'tap'], [12, 'mouse drag'], [8, 'finger drag'], [6, 'two fingers'],
    [22, 'key'], [8, 'type'], [5, 'paste'], [3, 'resize'], [3, 'wheel'], [3, 'link'],
  ]);
  const anywhere = () => ({ x: rng.int(-10, view.width + 10), y: rng.int(-10, view.height + 10) });
  const target = () => (view.controls.length ? inside(rng, rng.pick(view.controls)) : anywhere());
  const chart = () => (view.charts.length ? rng.pick(view.charts) : { left: 0, top: 0, width: view.width, height: view.height });
  switch (kind) {
    case 'click': case 'click control': {
      const p = kind === 'click' ? anywhere() : target();
      const button = rng.weighted([[8, 'left'], [1, 'right'], [1, 'middle']]);
      tally.detail = `${button} at ${at(p)}`;
      await page.mouse.click(p.x, p.y, { button });
      break;
    }
    case 'tap': {
      const p = onScreenPoint(rng.chance(0.5) ? anywhere() : target(), view);
      tally.detail = `at ${at(p)}`;
      await touchPath(cdp, [[p]]);
      break;
    }
    case 'mouse drag': {
      const shape = rng.pick(DRAG_SHAPES);
      const [a, b] = dragPoints(rng, chart(), view, shape);
      const button = rng.weighted([[5, 'left'], [4, 'right'], [1, 'middle']]);
      tally.detail = `${shape}, ${button}, ${at(a)} to ${at(b)}`;
      await page.mouse.move(a.x, a.y);
      await page.mouse.down({ button });
      await page.mouse.move(b.x, b.y, { steps: rng.int(1, 5) });
      await page.mouse.up({ button });
      break;
    }
    case 'finger drag': {
      const shape = rng.pick(DRAG_SHAPES);
      const [a, b] = dragPoints(rng, chart(), view, shape);
      tally.detail = `${shape}, ${at(onScreenPoint(a, view))} to ${at(onScreenPoint(b, view))}`;
      await touchPath(cdp, [line(onScreenPoint(a, view), onScreenPoint(b, view), rng.int(1, 4))]);
      break;
    }
    case 'two fingers': {
      const c = chart();
      const shape = rng.pick(DRAG_SHAPES);
      const [a0, a1] = dragPoints(rng, c, view, shape);
      const [b0, b1] = rng.chance(0.5) ? dragPoints(rng, c, view, shape)
        : [{ x: a0.x + 40, y: a0.y + 10 }, { x: a1.x + 40, y: a1.y + 10 }];
      const n = rng.int(1, 4);
      tally.detail = `${shape}, ${[a0, a1, b0, b1].map((p) => at(onScreenPoint(p, view))).join(' ')}`;
      await touchPath(cdp, [line(onScreenPoint(a0, view), onScreenPoint(a1, view), n), line(onScreenPoint(b0, view), onScreenPoint(b1, view), n)]);
      break;
    }
    case 'key': {
      const key = rng.pick(KEYS);
      tally.detail = JSON.stringify(key);
      await page.keyboard.press(key);
      break;
    }
    case 'type': {
      const text = Array.from({ length: rng.int(1, 2) }, () => rng.pick(TEXTS)).join('');
      tally.detail = JSON.stringify(text);
      await page.keyboard.type(text);
      break;
    }
    case 'paste': {
      if (!view.fieldFocused && view.fields.length && rng.chance(0.7)) {
        const p = inside(rng, rng.pick(view.fields));
        await page.mouse.click(p.x, p.y);
      }
      const size = rng.weighted(PASTE_SIZES);
      const unit = rng.pick(['7', 'x', '½', '1.5e3 ', '😀']);
      tally.detail = `${size} bytes of ${JSON.stringify(unit)}`;
      // At most a megabyte in a field: a paste that would make it more replaces the text.
      const held = await page.evaluate(() => (document.activeElement instanceof HTMLInputElement ? document.activeElement.value.length : 0));
      if (held + size > MEGABYTE) await page.keyboard.press('Control+a');
      // Only a focused document may write the clipboard; keys can take the
      // focus out of the page (Tab past its last control).
      if (!(await page.evaluate(() => document.hasFocus()))) await page.bringToFront();
      const written = await page.evaluate(([u, n]) => {
        if (!document.hasFocus()) return false;
        let text = u.repeat(Math.ceil(n / new TextEncoder().encode(u).length));
        while (new TextEncoder().encode(text).length > n && text.length > 1) text = text.slice(0, -1);
        return navigator.clipboard.writeText(text).then(() => true);
      }, [unit, size]);
      await page.keyboard.press('ControlOrMeta+V');
      if (!written) return 'paste, the page unfocused';
      tally.pasted = Math.max(tally.pasted, size);
      break;
    }
    case 'resize': {
      const size = { width: rng.pick(WIDTHS), height: rng.int(480, 1000) };
      tally.detail = `${size.width} × ${size.height}`;
      await page.setViewportSize(size);
      break;
    }
    case 'link': {
      // A link opened in the page, as one pasted into its address: names
      // known, unknown and repeated, with any texts, now and then a megabyte.
      const names = ['rate', 'hours', 'laterals', 'emitters', 'depth', 'use', 'soil', 'neighbours', 'colour', ''];
      const values = [...TEXTS, 'dry', 'very-dry', 'yes', '~', '~abc', '%', '%zz', '%3Cb%3E', '<i>', '&', '=', '#'];
      const pairs = Array.from({ length: rng.int(0, 10) }, () => `${rng.pick(names)}=${encodeURI(rng.pick(values))}`);
      if (rng.chance(0.05)) pairs.push(`${rng.pick(names)}=${'7'.repeat(rng.pick([100_000, MEGABYTE]))}`);
      const fragment = pairs.join(rng.pick(['&', '&&']));
      tally.detail = JSON.stringify(fragment.length > 200 ? `${fragment.slice(0, 200)}… (${fragment.length} characters)` : fragment);
      await page.evaluate((f) => location.replace(`#${f}`), fragment);
      break;
    }
    case 'wheel': {
      const p = rng.chance(0.5) ? inside(rng, chart()) : anywhere();
      const dy = rng.int(-800, 800);
      tally.detail = `${dy} at ${at(p)}`;
      await page.mouse.move(p.x, p.y);
      await page.mouse.wheel(0, dy);
      break;
    }
    default:
      throw new Error(kind);
  }
  return kind;
}

// The page's memory: the JavaScript heap, and the WebAssembly memory the
// page's module was given, caught as the module is instantiated.
function catchWasmMemory() {
  const seen = [];
  Object.defineProperty(window, '__wasmMemories', { value: seen });
  const keep = (result) => {
    const instance = result?.instance ?? result;
    for (const value of Object.values(instance?.exports ?? {})) {
      if (value instanceof WebAssembly.Memory) seen.push(value);
    }
    return result;
  };
  const original = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...args) { return original.apply(this, args).then(keep); };
  if (WebAssembly.instantiateStreaming) {
    const streaming = WebAssembly.instantiateStreaming;
    WebAssembly.instantiateStreaming = function (...args) { return streaming.apply(this, args).then(keep); };
  }
  addEventListener('unhandledrejection', (event) => {
    (window.__rejections ??= []).push(String(event.reason?.stack ?? event.reason));
  });
}

async function memory(s) {
  const heap = await s.cdp.send('Runtime.getHeapUsage');
  const wasm = await s.page.evaluate(() => (window.__wasmMemories ?? []).map((m) => m.buffer.byteLength));
  return { heap: heap.usedSize, heapTotal: heap.totalSize, wasm: wasm.length ? Math.max(...wasm) : null };
}

const mb = (bytes) => `${(bytes / MEGABYTE).toFixed(1)} MB`;

// ---- The storm, in parts ----------------------------------------------------

// One storm on one page, told in parts so that each part is a test of its
// own within the runner's time for a test. A part run alone (by a filter)
// first replays the events before it, so the same seed gives the same storm.
const PART = 400;
const PART_SECONDS = 75; // within the runner's time for one test
const SEED = Number(process.env.SOAKMARK_STORM_SEED ?? Math.floor(Math.random() * 2 ** 31));
const EVENTS = Number(process.env.SOAKMARK_STORM_EVENTS ?? 2000);

class Storm {
  rng = random(SEED);
  done = 0;
  failures = [];
  recent = [];
  tally = { dialogs: 0, pasted: 0, kinds: {}, slowest: { ms: 0, event: -1, kind: '' }, peak: { heap: 0, wasm: null, total: 0 }, seconds: 0 };

  async start() {
    console.log(`  storm: seed ${SEED}, ${EVENTS} events (SOAKMARK_STORM_SEED=${SEED} replays it)`);
    this.s = await openChromium({ width: 1280, height: 800, touch: true });
    await this.s.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await this.s.context.addInitScript(catchWasmMemory);
    // The page replaces the empty one the browser opened with, as a page
    // opened from outside would: a finger swiping sideways over the page
    // goes back in the browser's history, and there is none to go to.
    const url = await siteBase();
    await this.s.page.evaluate((u) => location.replace(u), url);
    await this.s.page.waitForURL(url);
    await waitReady(this.s.page);
    const history = await this.s.page.evaluate(() => history.length);
    if (history !== 1) throw new Error(`the storm's page has ${history} entries of history, not 1`);
    // The page must never be left: every navigation to another document
    // after the start is a failure. Within the page, the address's fragment
    // follows the calculation, replaced, never added to the history.
    const withoutFragment = (u) => u.replace(/#.*$/s, '');
    this.s.page.on('framenavigated', (frame) => {
      if (frame === this.s.page.mainFrame() && withoutFragment(frame.url()) !== withoutFragment(url)) {
        this.s.problems.push(`navigated to ${frame.url()} at event ${this.done}`);
      }
    });
    const first = await this.sample();
    if (first.wasm === null) console.log('  storm: the WebAssembly memory could not be read; the JavaScript heap alone is measured');
  }

  async sample() {
    const m = await memory(this.s);
    const total = m.heap + (m.wasm ?? 0);
    if (total > this.tally.peak.total) this.tally.peak = { heap: m.heap, wasm: m.wasm, total };
    return m;
  }

  // Runs the events up to `until`; what went wrong is added to failures.
  async run(until, deadline = Infinity) {
    const { tally } = this;
    const started = Date.now();
    const errorsBefore = () => this.s.problems.filter((p) => !p.startsWith('console warning')).length;
    let reported = errorsBefore();
    for (; this.done < until && !this.stopped; this.done++) {
      const i = this.done;
      if (Date.now() > deadline) {
        this.failures.push(`out of time for a test after event ${i}: the events have become slow (after ${this.recent.join(', ')})`);
        break;
      }
      let kind;
      let ms;
      try {
        kind = await stormEvent(this.rng, this.s, tally);
        tally.kinds[kind] = (tally.kinds[kind] ?? 0) + 1;
        this.recent.push(`${i} ${kind}${tally.detail ? ` ${tally.detail}` : ''}`);
        if (this.recent.length > 6) this.recent.shift();
        const t0 = performance.now();
        await this.s.page.evaluate(() => 1);
        ms = performance.now() - t0;
      } catch (error) {
        const page = await this.s.page.evaluate(() => ({ body: document.body?.innerHTML.slice(0, 200), title: document.title }))
          .catch((e) => e.message);
        this.failures.push(`event ${i} failed: ${error.message.split('\n')[0]} (events ${this.recent.join('; ')}${kind ? '' : `; then ${tally.detail}`});`
          + ` the page at ${this.s.page.url()}: ${JSON.stringify(page)}; problems ${JSON.stringify(this.s.problems)}`);
        this.stopped = true;
        break;
      }
      if (ms > tally.slowest.ms) tally.slowest = { ms, event: i, kind };
      if (ms > ANSWER_MS) {
        const where = await this.s.page.evaluate(() => ({
          focus: document.activeElement?.id || document.activeElement?.tagName,
          fields: Object.fromEntries([...document.querySelectorAll('input[type="text"]')].map((f) => [f.id, f.value.length])),
          message: document.querySelector('dialog[open]') !== null,
          width: innerWidth,
        }));
        this.failures.push(`event ${i} (${kind}): the page answered after ${Math.round(ms)} ms; then ${JSON.stringify(where)}`);
      }
      if (i % 50 === 49) await this.sample();
      const errors = this.s.problems.filter((p) => !p.startsWith('console warning'));
      if (errors.length > reported) {
        this.failures.push(`at event ${i} (events ${this.recent.join('; ')}): ${errors.slice(reported).join('; ')}`);
        reported = errors.length;
        if (errors.some((e) => e.startsWith('navigated'))) {
          this.stopped = true;
          break;
        }
      }
    }
    if (this.stopped) {
      tally.seconds += (Date.now() - started) / 1000;
      return;
    }
    await this.sample();
    const entries = await this.s.page.evaluate(() => history.length);
    if (entries !== 1) this.failures.push(`the page's history has ${entries} entries, not 1: Back would not leave the page`);
    const rejections = await this.s.page.evaluate(() => window.__rejections ?? []);
    if (rejections.length > (this.rejections ?? 0)) this.failures.push(`unhandled rejections: ${rejections.slice(this.rejections ?? 0).join('; ')}`);
    this.rejections = rejections.length;
    if (tally.peak.total >= MEMORY_LIMIT) this.failures.push(`peak memory ${mb(tally.peak.total)}, over ${mb(MEMORY_LIMIT)}`);
    tally.seconds += (Date.now() - started) / 1000;
  }

  report() {
    const t = this.tally;
    console.log(`  storm: seed ${SEED}: ${this.done} events in ${t.seconds.toFixed(1)} s; ${t.dialogs} messages dismissed;`
      + ` largest paste ${t.pasted.toLocaleString('en')} bytes; slowest answer ${Math.round(t.slowest.ms)} ms`
      + ` (event ${t.slowest.event}, ${t.slowest.kind}); peak memory ${mb(t.peak.total)}`
      + ` (JavaScript heap ${mb(t.peak.heap)}, WebAssembly ${t.peak.wasm === null ? 'not readable' : mb(t.peak.wasm)})`);
    console.log(`  storm: events by kind ${JSON.stringify(t.kinds)}`);
    const warnings = this.s.problems.filter((p) => p.startsWith('console warning'));
    if (warnings.length) console.log(`  storm: ${warnings.length} console warnings, first ${JSON.stringify(warnings.slice(0, 3))}`);
  }

  // Afterwards: the design's inputs, moist, Recalculate.
  async calculate(checks, screenshot) {
    const { page } = this.s;
    await page.setViewportSize({ width: 1280, height: 800 });
    await sleep(200);
    await page.screenshot({ path: screenshot });
    // Two fingers outside the charts zoom the page itself, as a browser does;
    // back to its own size for the calculation.
    const zoom = await page.evaluate(() => visualViewport.scale);
    if (zoom !== 1) console.log(`  storm: the page was left zoomed by ${zoom.toFixed(2)} (the browser's pinch zoom); reset to 1`);
    await this.s.cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: 1 });
    await sleep(100);
    // What moved: scrolled boxes, the visual viewport, the window's place.
    const moved = await page.evaluate(() => {
      // (a field scrolls its own long text: that is not the window moving)
      const scrolled = [...document.querySelectorAll('*')].filter((e) => !(e instanceof HTMLInputElement) && (e.scrollLeft || e.scrollTop))
        .map((e) => `${e.id || e.tagName} scrolled to ${e.scrollLeft},${e.scrollTop}`);
      const form = document.getElementById('form2').getBoundingClientRect();
      return { scrolled, zoom: visualViewport.scale, form: [form.left, form.top, form.width, form.height].map(Math.round) };
    });
    if (!checks.equal(moved, { scrolled: [], zoom: 1, form: [9, 0, 1262, 606] }, 'the window after the storm, at 1,280 × 800 (scrolled boxes, zoom, #form2)')) {
      checks.done();
    }
    while (await page.evaluate(() => document.querySelector('dialog[open]') !== null)) {
      this.tally.dialogs++;
      await page.keyboard.press('Escape');
    }
    for (const [id, value] of [['AppRate', '2'], ['Duration', '5'], ['btwL', '1.5'], ['onL', '0.5']]) {
      await page.getByRole('textbox', { name: CAPTIONS[id], exact: true }).fill(value, { timeout: 5000 });
    }
    await page.getByRole('radio', { name: 'moist', exact: true }).check({ timeout: 5000 });
    await page.getByRole('button', { name: 'Recalculate', exact: true }).click({ timeout: 5000 });
    await sleep(100);
    const after = await page.evaluate(() => ({
      results: ['appAmt', 'AppAmount', 'mlha'].map((id) => document.getElementById(id).textContent.trim()),
      dialog: document.querySelector('dialog[open]')?.textContent ?? null,
    }));
    checks.equal(after, { results: ['13', '10', '0.13'], dialog: null }, 'the plain calculation after the storm');
    checks.equal(this.s.problems.filter((p) => !p.startsWith('console warning')), [], 'errors from the page, all told');
  }

  async close() {
    await this.s?.close();
  }
}

let storm = null;

async function stormUpTo(until, deadline) {
  if (!storm) {
    storm = new Storm();
    await storm.start();
  }
  if (storm.done < until) await storm.run(until, deadline);
  return storm;
}

function stormTests() {
  const skipUnlessChromium = (ctx) => {
    if (ctx.engine !== 'chromium') ctx.skip('touch of two fingers and the heap are read through the Chrome DevTools Protocol');
  };
  const parts = [];
  for (let from = 0; from < EVENTS; from += PART) {
    const to = Math.min(EVENTS, from + PART);
    parts.push({
      name: `the storm, events ${from + 1}–${to} of ${EVENTS}: no error, an answer within a second, under 256 MB`,
      async run(_, ctx) {
        skipUnlessChromium(ctx);
        const checks = new Checks();
        const deadline = Date.now() + PART_SECONDS * 1000;
        const s = await stormUpTo(from, deadline);
        const before = s.failures.length;
        await s.run(to, deadline);
        for (const failure of s.failures.slice(before)) checks.fail(failure);
        checks.done();
      },
    });
  }
  parts.push({
    name: 'after the storm a plain calculation shows 13, 10 and 0.13',
    async run(_, ctx) {
      skipUnlessChromium(ctx);
      const checks = new Checks();
      try {
        const s = await stormUpTo(EVENTS, Date.now() + PART_SECONDS * 1000);
        s.report();
        for (const failure of s.failures) if (failure.startsWith('out of time')) checks.fail(failure);
        if (s.stopped) ctx.skip(`the storm stopped at event ${s.done} (its part failed), so there is no page to calculate on`);
        await s.calculate(checks, ctx.artifact('after-storm.png'));
      } finally {
        await storm?.close();
        storm = null;
      }
      checks.done();
    },
  });
  return parts;
}

export default [
  {
    name: 'a megabyte pasted into a field: Recalculate shows the message, shortened in the middle, within 2 s; the page stays usable',
    async run(page, ctx) {
      const checks = new Checks();
      await openPage(page);
      const text = megabyte();
      const field = await page.find('textbox', CAPTIONS.AppRate);
      await page.callOn(field, '(el) => { el.focus(); el.value = ""; }', []);
      await page.paste(field, text);
      // WebKit keeps at most 524,288 characters in a text field (its own
      // limit): then the field holds the megabyte's first part.
      const held = await page.callOn(field, '(el) => ({ length: el.value.length, head: el.value.slice(0, 16), tail: el.value.slice(-16) })', []);
      const limit = ctx.engine === 'webkit' ? 524_288 : MEGABYTE;
      checks.equal(held.length, limit, 'the characters the field holds');
      checks.true(text.startsWith(held.head) && text.slice(0, held.length).endsWith(held.tail), 'the field holds the start of the pasted text');
      const started = Date.now();
      await recalculate(page);
      const shown = await awaitDialog(page, { timeout: 2000 });
      const ms = Date.now() - started;
      checks.true(ms <= 2000, `the message came within 2 s (${ms} ms)`);
      if (checks.true(shown, 'a message is shown')) {
        const m = notValid.exec(shown.text);
        if (checks.true(m, `the message: ${JSON.stringify(shown.text.slice(0, 200))}`)) {
          // The message breaks its lines as a message box does, inside the value too.
          const [head, tail] = [m[1], m[2]].map((part) => part.replace(/\s/g, ''));
          checks.true(head.startsWith(held.head) && tail.endsWith(held.tail),
            `the value keeps the field's two ends ${JSON.stringify([held.head, held.tail])}: ${JSON.stringify([head.slice(0, 20), tail.slice(-20)])}`);
          checks.true(head.length + tail.length < 1000, `the value is shortened to ${head.length} + ${tail.length} characters`);
        }
        await closeDialog(page);
      }
      checks.equal((await state(page)).results, { appAmt: '13', AppAmount: '10', mlha: '0.13' }, 'the results stay');
      await fill(page, 'AppRate', '20');
      await recalculate(page);
      checks.equal(await awaitDialog(page, { timeout: 300 }), null, 'no message for rate 20');
      checks.equal((await state(page)).results, { appAmt: '133', AppAmount: '100', mlha: '1.3' }, 'rate 20 after the megabyte');
      await finish(page, checks);
    },
  },
  ...stormTests(),
];
