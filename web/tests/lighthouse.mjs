// Lighthouse (pinned in web/package-lock.json) against Debian's Chromium, in
// its mobile mode (a phone's screen, simulated slow 4G, a four times slower
// CPU), on the built site served gzipped. Accessibility, Best Practices and
// SEO must score 100 in every run. Performance must reach 100 in one of up to
// five runs, each a first visit in a fresh browser: its score rests on the
// Total Blocking Time, which Lighthouse computes from this machine's own
// timings of the start-up's long tasks, four times slowed, so a run on a
// busy machine loses points the page does not lose. Each run waits for a
// quiet machine first (up to 30 s).
//   node web/tests/lighthouse.mjs [--runs N] [--site FOLDER]
// (at most N runs, 5 unless given; the site: build/web/site unless another
// built site is named.) The reports go to build/web/test-artifacts/lighthouse-<n>.json.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ensureBuilt } from './page/site.mjs';
import { startServer } from '../tools/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const require = createRequire(import.meta.url);
const { default: lighthouse } = await import('lighthouse');
const chromeLauncher = require('chrome-launcher');

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
const METRICS = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift',
  'speed-index'];

// The machine's processors, busy and idle, in clock ticks since it started.
function processorTicks() {
  const fields = readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).slice(1).map(Number);
  const idle = fields[3] + (fields[4] ?? 0);
  return { idle, total: fields.reduce((sum, n) => sum + n, 0) };
}

// Waits, for at most `patience` ms, until the processors have been at least
// nine tenths idle for a second: the browsers of the tests before, or their
// helpers, still winding down would otherwise count in Lighthouse's timings.
async function quietMachine(patience = 30_000) {
  const until = Date.now() + patience;
  while (Date.now() < until) {
    const before = processorTicks();
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const after = processorTicks();
    if ((after.idle - before.idle) >= 0.9 * (after.total - before.total)) return true;
  }
  return false;
}

function parseArguments(argv) {
  let runs = 5;
  let site = null;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--runs') runs = Number(argv[++i]);
    else if (argv[i] === '--site') site = path.resolve(argv[++i]);
    else throw new Error(`Unknown argument ${argv[i]}; usage: lighthouse.mjs [--runs N] [--site FOLDER]`);
  }
  if (!Number.isInteger(runs) || runs < 1) throw new Error('--runs wants a whole number');
  return { runs, site };
}

async function main() {
  const { runs, site } = parseArguments(process.argv.slice(2));
  if (!site) ensureBuilt(root);
  const artifacts = path.join(root, 'build/web/test-artifacts');
  mkdirSync(artifacts, { recursive: true });
  const server = await startServer({ root: site ?? path.join(root, 'build/web/site'), compress: true });
  const scores = Object.fromEntries(CATEGORIES.map((c) => [c, []]));
  const failures = [];
  try {
    for (let run = 1; run <= runs; run++) {
      if (!await quietMachine()) console.log(`  (run ${run} starts on a busy machine)`);
      // A fresh browser and profile for each run: a first visit.
      const chrome = await chromeLauncher.launch({
        chromePath: '/usr/bin/chromium',
        chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-sync',
          '--disable-background-networking', '--disable-component-update'],
      });
      let result;
      try {
        result = await lighthouse(server.url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES });
      } finally {
        await chrome.kill();
      }
      const { lhr } = result;
      writeFileSync(path.join(artifacts, `lighthouse-${run}.json`), result.report);
      if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code}: ${lhr.runtimeError.message}`);
      const line = CATEGORIES.map((c) => `${c} ${Math.round(lhr.categories[c].score * 100)}`).join(', ');
      const metrics = METRICS.map((m) => `${m.replace(/-/g, ' ')} ${lhr.audits[m].displayValue}`).join(', ');
      console.log(`Lighthouse ${lhr.lighthouseVersion}, run ${run}: ${line}\n  ${metrics}`);
      for (const c of CATEGORIES) {
        const score = Math.round(lhr.categories[c].score * 100);
        scores[c].push(score);
        if (c === 'performance' || score === 100) continue;
        const lost = lhr.categories[c].auditRefs.map((ref) => lhr.audits[ref.id])
          .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual')
          .map((a) => `${a.id} (${a.title})`);
        failures.push(`run ${run}: ${c} ${score}: ${lost.join('; ')}`);
      }
      if (scores.performance.at(-1) === 100) break;
    }
  } finally {
    await server.close();
  }
  const best = Math.max(...scores.performance);
  if (best < 100) failures.push(`performance at most ${best} in ${scores.performance.length} runs (${scores.performance.join(', ')})`);
  if (failures.length) {
    console.log(`FAIL Lighthouse:\n  - ${failures.join('\n  - ')}`);
    return 1;
  }
  console.log(`PASS Lighthouse: 100 in all four categories (performance in ${scores.performance.length} runs: ${scores.performance.join(', ')})`);
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(error.stack ?? error);
  process.exit(1);
});
