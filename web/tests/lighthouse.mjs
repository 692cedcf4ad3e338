// Lighthouse (pinned in web/package-lock.json) against Debian's Chromium, in
// its mobile mode (a phone's screen, simulated slow 4G, a four times slower
// CPU), on the built site served gzipped. Passes when Accessibility, Best
// Practices and SEO score 100 in every run and Performance scores 100 in the
// median run: Performance is computed from timings of this machine (its
// Total Blocking Time from the start-up's long tasks, slowed four times), so
// one run on a busy machine may lose a point that the others keep.
//   node web/tests/lighthouse.mjs [--runs N] [--site FOLDER]
// (the site: build/web/site unless another built site is named.)
// The reports go to build/web/test-artifacts/lighthouse-<n>.json.
import { mkdirSync, writeFileSync } from 'node:fs';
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

function parseArguments(argv) {
  let runs = 3;
  let site = null;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--runs') runs = Number(argv[++i]);
    else if (argv[i] === '--site') site = path.resolve(argv[++i]);
    else throw new Error(`Unknown argument ${argv[i]}; usage: lighthouse.mjs [--runs N] [--site FOLDER]`);
  }
  if (!Number.isInteger(runs) || runs < 1) throw new Error('--runs wants a whole number');
  return { runs, site };
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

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
    }
  } finally {
    await server.close();
  }
  const performance = median(scores.performance);
  if (performance < 100) failures.push(`performance ${performance} in the median run (${scores.performance.join(', ')})`);
  if (failures.length) {
    console.log(`FAIL Lighthouse:\n  - ${failures.join('\n  - ')}`);
    return 1;
  }
  console.log(`PASS Lighthouse: 100 in all four categories (performance in ${runs} runs: ${scores.performance.join(', ')})`);
  return 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(error.stack ?? error);
  process.exit(1);
});
