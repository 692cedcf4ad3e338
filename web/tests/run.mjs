// Runs the page tests in the browser engines, one test after another.
//   node web/tests/run.mjs [--engine chromium|firefox|webkit|all] [--filter TEXT]
//
// A test module is any *.test.mjs file under this folder. It exports
//   default: [{ name, run(page, ctx), needs?: ['touch', { width: 320 }], options?: {...} }]
//   before?(ctx): once, before its tests, in no engine (to build or serve something)
// Each test gets a fresh page (openEngine(engine, test.options)): a fresh
// context in a browser the tests share where the engine has such contexts,
// or with { warm: false } in its options a browser of its own. ctx has
// engine, capabilities, serve(folder, headers?, { compress }?) -> base URL, artifact(fileName) -> a
// path under build/web/test-artifacts/, and skip(reason).
import { readdir } from 'node:fs/promises';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { ENGINES, capabilitiesOf, closeEverything, openEngine, unmetNeed } from './driver/index.mjs';
import { startServer } from '../tools/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const artifacts = path.join(root, 'build/web/test-artifacts');
const TEST_TIMEOUT_MS = 90_000;

class Skip extends Error {}

function parseArguments(argv) {
  const options = { engines: ENGINES, filter: '' };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--engine') {
      const value = argv[++i];
      options.engines = value === 'all' ? ENGINES : value.split(',');
      for (const e of options.engines) capabilitiesOf(e);  // throws on an unknown name
    } else if (argv[i] === '--filter') {
      options.filter = argv[++i] ?? '';
    } else {
      throw new Error(`Unknown argument ${argv[i]}; usage: run.mjs [--engine NAME|all] [--filter TEXT]`);
    }
  }
  return options;
}

async function testFiles(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((e) => e.isFile() && e.name.endsWith('.test.mjs'))
    .map((e) => path.join(e.parentPath ?? e.path, e.name)).sort();
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what} took over ${ms / 1000} s`)), ms); }),
  ]).finally(() => clearTimeout(timer));
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  mkdirSync(artifacts, { recursive: true });
  const servers = [];
  const serve = async (folder, headers, options = {}) => {
    const server = await startServer({ root: path.resolve(root, folder), headers, ...options });
    servers.push(server);
    return server.url;
  };

  const modules = [];
  for (const file of await testFiles(here)) {
    const module = await import(pathToFileURL(file));
    const tests = (module.default ?? []).filter((t) => `${path.relative(here, file)} ${t.name}`.includes(options.filter));
    if (tests.length) modules.push({ file: path.relative(here, file), module, tests });
  }

  const counts = { passed: 0, failed: 0, skipped: 0 };
  const report = (status, engine, name, detail = '', ms) => {
    counts[{ PASS: 'passed', FAIL: 'failed', SKIP: 'skipped' }[status]]++;
    const time = ms === undefined ? '' : ` (${(ms / 1000).toFixed(1)} s)`;
    console.log(`${status} ${engine.padEnd(8)} ${name}${time}${detail ? ` — ${detail}` : ''}`);
  };

  try {
    for (const { file, module, tests } of modules) {
      const shared = { root, serve };
      if (module.before) await module.before(shared);
      for (const engine of options.engines) {
        for (const test of tests) {
          const name = `${file}: ${test.name}`;
          const unmet = unmetNeed(engine, test.needs);
          if (unmet) {
            report('SKIP', engine, name, unmet);
            continue;
          }
          // A test whose browser went away under it (its session ended, its
          // renderer crashed) runs once more in a fresh one, and says so; a
          // second loss, like any other error, fails it.
          for (let attempt = 1; ; attempt++) {
            const started = Date.now();
            let page;
            let lost = null;
            try {
              const ctx = {
                ...shared,
                engine,
                capabilities: capabilitiesOf(engine),
                artifact: (fileName) => path.join(artifacts, `${engine}-${fileName}`),
                skip: (reason) => { throw new Skip(reason); },
              };
              await withTimeout((async () => {
                // A fresh context (no cache, no storage: a first visit) in a
                // browser kept running, where the engine has one, unless the
                // test asks for a browser of its own; a second run always
                // gets one.
                const warm = attempt === 1 && capabilitiesOf(engine).freshContext;
                page = await openEngine(engine, { warm, ...test.options });
                await test.run(page, ctx);
              })(), TEST_TIMEOUT_MS, name);
              report('PASS', engine, name, attempt > 1 ? 'on its second run' : '', Date.now() - started);
            } catch (error) {
              if (error instanceof Skip) report('SKIP', engine, name, error.message);
              else if (attempt === 1 && (lost = await page?.lost?.().catch((e) => String(e)))) {
                console.log(`RETRY ${engine.padEnd(8)} ${name} — the browser was lost (${lost}); the error was: ${error.message}`);
              } else report('FAIL', engine, name, error.stack ?? String(error), Date.now() - started);
            } finally {
              await page?.close().catch((e) => console.log(`  (closing ${engine}: ${e.message})`));
            }
            if (!lost) break;
          }
        }
      }
    }
  } finally {
    await closeEverything();
    await Promise.all(servers.map((s) => s.close()));
  }
  console.log(`${counts.passed} passed, ${counts.failed} failed, ${counts.skipped} skipped`);
  return counts.failed === 0 && counts.passed > 0 ? 0 : 1;
}

for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, () => closeEverything().finally(() => process.exit(130)));
}

main().then((code) => process.exit(code), async (error) => {
  console.error(error.stack ?? error);
  await closeEverything();
  process.exit(1);
});
