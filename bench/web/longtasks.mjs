// The page's long tasks on a slow phone: Chromium with its CPU slowed four
// times (DevTools' Emulation.setCPUThrottlingRate), the page served gzipped,
// each visit cold in a fresh context. Not a test: it prints, for each phase,
// the longest task of each visit and their median, against the 50 ms that
// makes a task long.
//
// The phases: the start-up (from the navigation to ready), a Recalculate
// with another rate, a change of condition, a zoom by the chart's button,
// and a megabyte pasted into the rate and calculated (its message, which
// must show within 2 s of the click).
//
//   node bench/web/longtasks.mjs [--runs N] [--rate R] [--site FOLDER]
import { existsSync } from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { chromium } = await import(path.join(root, 'web/node_modules/playwright-core/index.mjs'));
const { startServer } = await import(path.join(root, 'web/tools/serve.mjs'));

const LONG = 50;
const options = { runs: 5, rate: 4, site: path.join(root, 'build/web/site') };
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  if (arg === '--runs') options.runs = Number(process.argv[++i]);
  else if (arg === '--rate') options.rate = Number(process.argv[++i]);
  else if (arg === '--site') options.site = path.resolve(process.argv[++i]);
  else throw new Error(`Unknown argument ${arg}`);
}
if (!existsSync(path.join(options.site, 'index.html'))) {
  execFileSync('bash', [path.join(root, 'scripts/build.sh'), 'web'], { stdio: 'inherit' });
}

// Every long task, with the phase it came in; the page's own script never
// sees this. The start-up ends a second after ready, which the page itself
// says: the driver's own scripts, which it evaluates in the page at its
// first call there, are long tasks too, and come after.
const OBSERVE = `
  window.__phase = 'start-up';
  window.__tasks = [];
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__tasks.push({ phase: window.__phase, ms: e.duration, at: e.startTime });
  }).observe({ type: 'longtask', buffered: true });
  const ready = new MutationObserver(() => {
    if (!document.documentElement?.classList.contains('ready')) return;
    ready.disconnect();
    setTimeout(() => { window.__phase = 'driver'; console.log('soakmark: started'); }, 1000);
  });
  ready.observe(document, { attributes: true, subtree: true, attributeFilter: ['class'] });
  // The megabyte's message as the page itself sees it: from the click on
  // Recalculate reaching the page to the frame that shows the dialog. (The
  // driver's press takes longer: before the click it tests what is under
  // the pointer, through a layout of the megabyte's field.)
  addEventListener('click', (e) => {
    if (window.__phase === 'megabyte' && e.target.closest?.('#RecalcButton')) window.__pressed = performance.now();
  }, true);
  new MutationObserver(() => {
    if (window.__pressed === undefined || window.__shown !== undefined || !document.querySelector('dialog[open]')) return;
    window.__shown = null;
    requestAnimationFrame(() => { window.__shown = performance.now() - window.__pressed; });
  }).observe(document, { attributes: true, childList: true, subtree: true, attributeFilter: ['open'] });
`;

// The paste's own phase is the browser's work of putting a megabyte into a
// field (here the driver's); the page's begins with the press.
const PHASES = ['start-up', 'recalculate', 'condition', 'zoom', 'paste', 'megabyte'];
const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const settle = (page) => page.evaluate(() => new Promise((resolve) => {
  requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 400)));
}));

async function visit(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(OBSERVE);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.rate });
    const started = page.waitForEvent('console', { predicate: (m) => m.text() === 'soakmark: started', timeout: 60000 });
    await page.goto(url);
    await started;
    await settle(page);
    const phase = (name) => page.evaluate((n) => { window.__phase = n; }, name);
    await phase('recalculate');
    await page.fill('#AppRate', '20');
    await page.click('#RecalcButton');
    await settle(page);
    await phase('condition');
    await page.getByRole('radio', { name: 'dry', exact: true }).click();
    await settle(page);
    await phase('zoom');
    await page.getByRole('group', { name: 'Wide Pattern view' }).getByRole('button', { name: 'Zoom in' }).click();
    await settle(page);
    await phase('paste');
    await page.fill('#AppRate', '9'.repeat(1 << 20));
    await settle(page);
    await phase('megabyte');
    const pressed = Date.now();
    await page.click('#RecalcButton');
    await page.waitForSelector('dialog[open]', { timeout: 60000 });
    const message = Date.now() - pressed;
    await settle(page);
    const shown = await page.evaluate(() => window.__shown);
    const tasks = await page.evaluate(() => window.__tasks);
    const longest = Object.fromEntries(PHASES.map((p) => [p, Math.max(0, ...tasks.filter((t) => t.phase === p).map((t) => t.ms))]));
    return { longest, message, shown };
  } finally {
    await context.close();
  }
}

const server = await startServer({ root: options.site, compress: true });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const visits = [];
  for (let i = 0; i < options.runs; i++) visits.push(await visit(browser, server.url));
  console.log(`Long tasks in Chromium, CPU slowed ${options.rate}×, ${options.runs} cold visits `
    + `(the longest task of each visit; 0: none over ${LONG} ms):`);
  for (const p of PHASES) {
    const list = visits.map((v) => v.longest[p]);
    const m = median(list);
    console.log(`  ${p.padEnd(12)} median ${m.toFixed(0).padStart(4)} ms  (${list.map((x) => x.toFixed(0)).join(' ')})`
      + `${m > LONG ? '  LONG' : ''}`);
  }
  const messages = visits.map((v) => v.message);
  const shown = visits.map((v) => Math.round(v.shown));
  console.log(`  a megabyte's message shown ${median(shown).toFixed(0)} ms after the click, as the page sees it `
    + `(${shown.join(' ')}); at most 2000 asked`);
  console.log(`    and ${median(messages).toFixed(0)} ms after the driver's press, its own hit tests in it (${messages.join(' ')})`);
} finally {
  await browser.close();
  await server.close();
}
