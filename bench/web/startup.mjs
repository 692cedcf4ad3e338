// Start-up of the web edition in headless Chromium, cold: every visit in a
// fresh browser context (no HTTP cache, no service worker). Measures from the
// navigation to the results and both charts shown and described (the page
// marks the document "ready" at the end of its start-up; the time taken is
// that of the first frame painted after it), against the first contentful
// paint of a static page with the same controls, the same style sheet and
// fonts and no script. The baseline page is made at each run from the page's
// own document once started (scripts, the policy and the service worker
// taken out), so it always matches the page. Visits alternate, page and
// baseline, in turns; the medians and their ratio are printed.
//
//   node bench/web/startup.mjs [RUNS]      (after bash scripts/build.sh web)
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { cp, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(path.join(root, 'web/package.json'));
const { chromium } = require('playwright-core');
const { startServer } = await import(path.join(root, 'web/tools/serve.mjs'));

const RUNS = Number(process.argv[2] ?? 15);
const TARGET = 1.5;
const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// In the page before its own scripts: the time of the first frame painted
// after the document is marked ready (a task queued from the frame's
// animation callback runs once that frame is drawn).
function watchReady() {
  const mark = () => requestAnimationFrame(() => setTimeout(() => { window.__shownAt = performance.now(); }, 0));
  const observer = new MutationObserver(() => {
    if (document.documentElement.classList.contains('ready')) {
      observer.disconnect();
      mark();
    }
  });
  // The document: its root element is not yet the page's when this runs.
  observer.observe(document, { subtree: true, attributes: true, attributeFilter: ['class'] });
}

// The page's document once started, as a static page: no scripts, no
// policy (the places are style attributes now), no service worker.
function staticCopy() {
  // What the fields show and which item is chosen, as markup.
  for (const input of document.querySelectorAll('input')) {
    if (input.type === 'radio') input.toggleAttribute('checked', input.checked);
    else input.setAttribute('value', input.value);
  }
  const copy = document.documentElement.cloneNode(true);
  copy.querySelectorAll('script, link[rel="modulepreload"], link[rel="manifest"], meta[http-equiv], dialog, noscript')
    .forEach((e) => e.remove());
  for (const el of [copy, ...copy.querySelectorAll('*')]) {
    // The places the script set through the style sheet's custom properties stay.
    if (el.getAttribute('style') === '') el.removeAttribute('style');
  }
  copy.classList.remove('ready');
  return `<!doctype html>\n${copy.outerHTML}\n`;
}

// Whether a canvas shows a drawing: more than a few colours in its pixels.
function drawn(id) {
  const source = document.getElementById(id);
  if (!source.width || !source.height) return false;
  const copy = document.createElement('canvas');
  copy.width = source.width;
  copy.height = source.height;
  const ctx = copy.getContext('2d', { willReadFrequently: true });
  ctx.drawImage(source, 0, 0);
  const { data } = ctx.getImageData(0, 0, copy.width, copy.height);
  const colours = new Set();
  for (let i = 0; i < data.length; i += 4 * 97) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  return colours.size > 3;
}

const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function visitPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
  try {
    await context.addInitScript(watchReady);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.__shownAt !== undefined, null, { timeout: 30000 });
    const ms = await page.evaluate(() => window.__shownAt);
    const check = await page.evaluate(() => ({
      described: ['Chart1', 'Chart2'].every((id) => document.getElementById(`${id}_Description`)?.textContent),
      line: document.getElementById('ResultLine')?.textContent.replace(/\s+/g, ' ').trim(),
    }));
    check.drawn = (await page.evaluate(drawn, 'Chart1')) && (await page.evaluate(drawn, 'Chart2'));
    if (!check.described || !check.drawn || !/13 mm/.test(check.line) || errors.length) {
      throw new Error(`the page did not start as it should: ${JSON.stringify({ ...check, errors })}`);
    }
    return ms;
  } finally {
    await context.close();
  }
}

async function visitBaseline(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null, { timeout: 30000 });
    return await page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
  } finally {
    await context.close();
  }
}

async function main() {
  const site = path.join(root, 'build/web/site');
  if (!existsSync(path.join(site, 'index.html'))) {
    execFileSync('bash', [path.join(root, 'scripts/build.sh'), 'web'], { stdio: 'inherit' });
  }
  const folder = await mkdtemp(path.join(os.tmpdir(), 'soakmark-bench-'));
  let server;
  let browser;
  try {
    await cp(site, folder, { recursive: true });
    server = await startServer({ root: folder });
    browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ARGS });

    // The baseline page: the page's own document once started.
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => document.documentElement.classList.contains('ready'));
    await writeFile(path.join(folder, 'baseline.html'), await page.evaluate(staticCopy));
    await context.close();
    const baselineUrl = new URL('baseline.html', server.url).href;

    // One visit of each to warm the browser itself (not the page's files: every visit is a new context).
    await visitPage(browser, server.url);
    await visitBaseline(browser, baselineUrl);

    const times = { page: [], baseline: [] };
    for (let i = 0; i < RUNS; i++) {
      const order = i % 2 === 0 ? ['page', 'baseline'] : ['baseline', 'page'];
      for (const which of order) {
        times[which].push(which === 'page' ? await visitPage(browser, server.url) : await visitBaseline(browser, baselineUrl));
      }
    }
    const page50 = median(times.page);
    const base50 = median(times.baseline);
    const ratio = page50 / base50;
    const list = (l) => l.map((v) => v.toFixed(0)).join(' ');
    console.log(`Web start-up, headless Chromium, cold, ${RUNS} visits each, alternating:`);
    console.log(`  page: results and both charts shown and described   median ${page50.toFixed(1)} ms  (${list(times.page)})`);
    console.log(`  baseline: the same controls, static, no script       median ${base50.toFixed(1)} ms  (${list(times.baseline)})`);
    console.log(`  ratio ${ratio.toFixed(2)} (target at most ${TARGET})`);
  } finally {
    await browser?.close();
    await server?.close();
    await rm(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error.stack ?? error);
  process.exit(1);
});
