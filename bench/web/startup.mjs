// Start-up of the web edition against the floor, cold, in Chromium, Firefox
// ESR and WebKitGTK, side by side. Not a test: it prints each engine's
// figures and their ratio.
//
// The page is timed from the navigation to its first contentful paint, and
// to the first frame painted after it marks itself ready (the class "ready"
// on its root: the results and both charts shown and described, Recalculate
// answering). The floor
// (bench/web/floor.html) is the same window as a static page: the same
// controls, texts and colours, its style inline, the system's fonts, empty
// canvases and no script; it is timed to its first contentful paint. Both
// are served by one server, gzipped as a production host would, with no
// caching. Each visit is a first visit in a browser already running: a fresh
// context (Chromium, Firefox) or a new window (WebKitGTK) of the project's
// driver (web/tests/driver/), to a server of its own on a new port, so that
// nothing is cached and no service worker stays from one visit to the next
// (each visit is checked to have fetched every file). Visits
// alternate, page and floor, in turns, after one visit of each to warm the
// browser. Medians and their ratio are printed per engine.
//
//   node bench/web/startup.mjs [--runs N] [--engine all|NAME[,NAME]] [--site FOLDER]... [--core]
//   node bench/web/startup.mjs --write-floor     (after a change of the window's look)
//
// --core also times the first site's page with nothing of its own to do: its
// document and style sheet as they are, its main module replaced by one that
// only fetches, compiles and instantiates the core as the page does, and
// marks itself ready then. That is what the platform cannot avoid; the
// page's ready is also given against it.
//
// --site names a built site to time (default build/web/site, built when
// missing); given more than once, the sites are timed side by side in the
// same turns (a build before a change against the build after it).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const { ENGINES, closeEverything, openEngine } = await import(path.join(root, 'web/tests/driver/index.mjs'));
const { sleep, waitFor } = await import(path.join(root, 'web/tests/driver/processes.mjs'));
const { startServer } = await import(path.join(root, 'web/tools/serve.mjs'));
const { styleOf } = await import(path.join(root, 'web/tools/inline_style.mjs'));

// Ready at most this many times the core alone's.
const TARGET = 1.15;
const FLOOR = path.join(here, 'floor.html');
const VIEWPORT = { width: 1280, height: 800, language: 'en-US', warm: true };

// Put in front of the page's first module in the copy that is timed: the time
// of the first frame painted after the root is marked ready (a task queued
// from that frame's animation callback runs once the frame is drawn).
const WATCH_READY = `{
  const mark = () => requestAnimationFrame(() => setTimeout(() => { window.__shownAt = performance.now(); }, 0));
  if (document.documentElement.classList.contains('ready')) mark();
  else {
    const observer = new MutationObserver(() => {
      if (document.documentElement.classList.contains('ready')) { observer.disconnect(); mark(); }
    });
    observer.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
  }
}
`;

function parseArguments(argv) {
  const options = { runs: 7, engines: ENGINES, sites: [], writeFloor: false, core: false };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--runs') options.runs = Number(argv[++i]);
    else if (argv[i] === '--engine') options.engines = argv[++i] === 'all' ? ENGINES : argv[i].split(',');
    else if (argv[i] === '--site') options.sites.push(path.resolve(argv[++i]));
    else if (argv[i] === '--write-floor') options.writeFloor = true;
    else if (argv[i] === '--core') options.core = true;
    else if (/^\d+$/.test(argv[i])) options.runs = Number(argv[i]);
    else throw new Error(`Unknown argument ${argv[i]}`);
  }
  if (!Number.isInteger(options.runs) || options.runs < 1) throw new Error('--runs wants a whole number');
  if (options.sites.length === 0) options.sites.push(path.join(root, 'build/web/site'));
  return options;
}

const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The page's main module, from its document: its module script that is not
// async (an async one runs ahead, and may also run as a worker).
async function firstModule(site) {
  const html = await readFile(path.join(site, 'index.html'), 'utf8');
  const scripts = html.match(/<script[^>]*type="module"[^>]*>/g) ?? [];
  const main = scripts.find((tag) => !/\basync\b/.test(tag));
  const source = main && /src="([^"]+)"/.exec(main);
  if (!source) throw new Error('the page has no main module script');
  return source[1];
}

// The core-only page's module: the core loaded as the page loads it (its
// WebAssembly fetched and compiled by the page's early script, from the
// start), and nothing else.
const CORE_ONLY = `import createSoakmark from './soakmark.js';
await createSoakmark({ instantiateWasm: window.instantiateCore });
document.documentElement.classList.add('ready');
`;

// Whether a canvas shows a drawing: more than a few colours in its pixels.
const DRAWN = `(id) => {
  const source = document.getElementById(id);
  if (!source || !source.width || !source.height) return false;
  const copy = document.createElement('canvas');
  copy.width = source.width;
  copy.height = source.height;
  const ctx = copy.getContext('2d', { willReadFrequently: true });
  ctx.drawImage(source, 0, 0);
  const { data } = ctx.getImageData(0, 0, copy.width, copy.height);
  const colours = new Set();
  for (let i = 0; i < data.length; i += 4 * 97) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  return colours.size > 3;
}`;

// A server of the folder on a new port (a new origin), gzipped, with what
// it is asked for noted.
async function serveOnce(folder) {
  const server = await startServer({ root: folder, compress: true });
  server.server.on('request', (request) => asked.push(new URL(request.url, 'http://localhost').pathname));
  return server;
}

// The paths the servers were asked for since the last call.
let asked = [];
const takeAsked = () => {
  const list = asked;
  asked = [];
  return list;
};

async function visitPage(engine, folder, { coreOnly = false } = {}) {
  const { url: base, close } = await serveOnce(folder);
  const url = coreOnly ? new URL('core.html', base).href : base;
  const page = await openEngine(engine, VIEWPORT);
  takeAsked();
  try {
    await page.goto(url);
    const ms = await waitFor(() => page.call('() => window.__shownAt ?? false', []),
      { timeout: 30000, interval: 20, what: 'the page to be ready' });
    const fetchedWasm = () => {
      const fetched = takeAsked();
      if (!fetched.some((p) => p.endsWith('.wasm'))) {
        throw new Error(`the visit in ${engine} was not cold: it fetched only ${fetched.join(' ') || 'nothing'}`);
      }
    };
    if (coreOnly) {
      fetchedWasm();
      return { ms, paint: null };
    }
    const check = await page.call(`() => ({
      described: ['Chart1', 'Chart2'].every((id) => document.getElementById(id + '_Description')?.textContent),
      line: document.getElementById('ResultLine')?.textContent.replace(/\\s+/g, ' ').trim(),
    })`, []);
    check.drawn = (await page.call(DRAWN, ['Chart1'])) && (await page.call(DRAWN, ['Chart2']));
    const errors = [...await page.pageErrors(), ...(await page.consoleMessages()).filter((m) => m.type === 'error')];
    if (!check.described || !check.drawn || !/13 mm/.test(check.line) || errors.length) {
      throw new Error(`the page did not start as it should in ${engine}: ${JSON.stringify({ ...check, errors })}`);
    }
    fetchedWasm();
    const paint = await page.call(
      "() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null", []);
    return { ms, paint };
  } finally {
    await page.close();
    await close();
  }
}

async function visitFloor(engine, folder) {
  const { url: base, close } = await serveOnce(folder);
  const url = new URL('floor.html', base).href;
  const page = await openEngine(engine, VIEWPORT);
  takeAsked();
  try {
    await page.goto(url);
    const ms = await waitFor(() => page.call(
      "() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? false", [],
    ), { timeout: 30000, interval: 20, what: 'the floor\'s first contentful paint' });
    const fetched = takeAsked();
    if (!fetched.includes('/floor.html')) {
      throw new Error(`the visit in ${engine} was not cold: it fetched only ${fetched.join(' ') || 'nothing'}`);
    }
    return { ms, paint: null };  // its time is its first paint
  } finally {
    await page.close();
    await close();
  }
}

// The floor, written from the built page's own markup: the window as its
// first paint shows it, the charts' pictures included, its style inline
// without its web fonts (the system's faces of the same family stand in),
// and nothing that loads or runs anything.
async function writeFloor(site) {
  const source = await readFile(path.join(site, 'index.html'), 'utf8');
  const css = styleOf(source).replace(/@font-face\s*{[^}]*}\s*/g, '');
  const html = source
    .replace(/^<!doctype html>\s*/i, '')
    .replace(/<(script|noscript)\b[^>]*>[\s\S]*?<\/\1>\s*/g, '')
    .replace(/<link\b[^>]*>\s*/g, '')
    .replace(/<meta http-equiv=[^>]*>\s*/g, '')
    .replace(/<style\b[^>]*>[\s\S]*?<\/style>/, () => `<link rel="icon" href="data:,">\n<style>\n${css}</style>`);
  if (/<script|<link rel="(?!icon)/.test(html)) throw new Error('the floor would still load or run something');
  await writeFile(FLOOR, `<!doctype html>\n<!-- The floor of bench/web/startup.mjs: the window as a static page (written by --write-floor). -->\n${html}`);
  console.log(`Wrote ${path.relative(root, FLOOR)}`);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const built = path.join(root, 'build/web/site');
  if (options.sites.includes(built) && !existsSync(path.join(built, 'index.html'))) {
    execFileSync('bash', [path.join(root, 'scripts/build.sh'), 'web'], { stdio: 'inherit' });
  }
  if (options.writeFloor) {
    await writeFloor(options.sites[0]);
    return;
  }
  const folders = [];
  try {
    // Each site in a folder of its own, its first module watching for ready;
    // the floor beside the first.
    for (const site of options.sites) {
      const folder = await mkdtemp(path.join(os.tmpdir(), 'soakmark-bench-'));
      folders.push(folder);
      await cp(site, folder, { recursive: true });
      const module = path.join(folder, await firstModule(folder));
      await writeFile(module, WATCH_READY + await readFile(module, 'utf8'));
    }
    await cp(FLOOR, path.join(folders[0], 'floor.html'));
    if (options.core) {
      const main = await firstModule(folders[0]);
      const html = await readFile(path.join(folders[0], 'index.html'), 'utf8');
      await writeFile(path.join(folders[0], 'core.html'), html.replace(`src="${main}"`, 'src="core-only.mjs"'));
      await writeFile(path.join(folders[0], 'core-only.mjs'), WATCH_READY + CORE_ONLY);
    }
    const names = options.sites.map((site) => path.relative(root, site) || site);
    console.log(`Web start-up, cold (a first visit in a running browser), ${options.runs} visits each, in turns,`
      + ` ${VIEWPORT.width} × ${VIEWPORT.height}, served gzipped:`);
    const results = [];
    for (const engine of options.engines) {
      const visits = [() => visitFloor(engine, folders[0]), ...folders.map((folder) => () => visitPage(engine, folder))];
      if (options.core) visits.push(() => visitPage(engine, folders[0], { coreOnly: true }));
      for (const visit of visits) await visit();  // warming the browser
      const times = visits.map(() => []);
      const paints = visits.map(() => []);
      for (let i = 0; i < options.runs; i++) {
        // A different one first in each turn.
        for (let k = 0; k < visits.length; k++) {
          const which = (i + k) % visits.length;
          const seen = await visits[which]();
          times[which].push(seen.ms);
          if (seen.paint != null) paints[which].push(seen.paint);
          await sleep(100);
        }
      }
      const list = (l) => l.map((v) => v.toFixed(0)).join(' ');
      const floor50 = median(times[0]);
      console.log(`  ${engine.padEnd(8)} floor, first paint      ${floor50.toFixed(1).padStart(6)} ms (${list(times[0])})`);
      const row = { engine, floor: floor50, ratios: [], againstCore: [] };
      const core50 = options.core ? median(times[visits.length - 1]) : null;
      if (options.core) {
        console.log(`  ${''.padEnd(8)} the core alone, ready ${core50.toFixed(1).padStart(6)} ms`
          + ` (${list(times[visits.length - 1])})  ratio ${(core50 / floor50).toFixed(2)}`);
      }
      names.forEach((name, k) => {
        const page50 = median(times[k + 1]);
        row.ratios.push(page50 / floor50);
        console.log(`  ${''.padEnd(8)} ${name}, ready ${page50.toFixed(1).padStart(6)} ms (${list(times[k + 1])})`
          + `  ratio ${(page50 / floor50).toFixed(2)}`
          + (options.core ? `, against the core alone ${(page50 / core50).toFixed(2)} (goal at most ${TARGET})` : ''));
        if (options.core) row.againstCore.push(page50 / core50);
        if (paints[k + 1].length) {
          const paint50 = median(paints[k + 1]);
          console.log(`  ${''.padEnd(8)} ${name}, first paint ${paint50.toFixed(1).padStart(6)} ms`
            + ` (${list(paints[k + 1])})  ratio ${(paint50 / floor50).toFixed(2)}`);
        }
      });
      results.push(row);
    }
    console.log(`Summary (ready / floor): ${results.map((r) => `${r.engine} ${r.ratios.map((x) => x.toFixed(2)).join(' / ')}`).join(', ')}`);
    if (options.core) {
      console.log(`Summary (ready / the core alone): ${results.map((r) => `${r.engine} ${r.againstCore.map((x) => x.toFixed(2)).join(' / ')}`).join(', ')}`);
    }
  } finally {
    await closeEverything();
    await Promise.all(folders.map((folder) => rm(folder, { recursive: true, force: true })));
  }
}

main().catch(async (error) => {
  console.error(error.stack ?? error);
  await closeEverything();
  process.exit(1);
});
