// The weight of the site as a visitor's browser fetches it, compressed: the
// whole site (what the service worker keeps for offline use), each file
// gzipped at level 9 as a server sends it; and what a first visit fetches
// before the page is ready, measured in each engine on the site served
// gzipped. The budgets are the figures reached, so that they can only fall.
import { rmSync } from 'node:fs';
import { cp, mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { Checks, prepareSite } from '../page/site.mjs';
import { waitFor } from '../driver/processes.mjs';
import { startServer } from '../../tools/serve.mjs';

const WHOLE_SITE = 125_000;
// By engine: Firefox also fetches the apple-touch-icon as the page's icon.
const BEFORE_READY = { chromium: 81_910, firefox: 84_720, webkit: 81_910 };
let site;
let gzipServer;
// What the gzip server sent, file by file: the bodies' bytes.
let sent = [];

export async function before(shared) {
  await prepareSite(shared);
  site = path.join(shared.root, 'build/web/site');
  // A first visit up to ready, without the service worker, which the page
  // registers once it is ready and which then fetches the rest of the site.
  const firstVisit = await mkdtemp(path.join(os.tmpdir(), 'soakmark-size-'));
  await cp(site, firstVisit, { recursive: true });
  await rm(path.join(firstVisit, 'sw.js'));
  process.once('exit', () => rmSync(firstVisit, { recursive: true, force: true }));
  gzipServer = await startServer({ root: firstVisit, compress: true });
  gzipServer.server.on('request', (request, response) => {
    // The body's bytes as the server writes them (a file streams in pieces).
    let bytes = 0;
    const count = (chunk) => {
      if (chunk && typeof chunk !== 'function') bytes += Buffer.byteLength(chunk);
    };
    const { write, end } = response;
    response.write = (chunk, ...rest) => { count(chunk); return write.call(response, chunk, ...rest); };
    response.end = (chunk, ...rest) => { count(chunk); return end.call(response, chunk, ...rest); };
    response.on('finish', () => sent.push({
      file: new URL(request.url, 'http://localhost').pathname.replace(/^\//, '') || '(document)',
      status: response.statusCode,
      bytes,
    }));
  });
  process.once('exit', () => gzipServer.server.close());
}

async function filesOf(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((e) => e.isFile()).map((e) => path.join(e.parentPath ?? e.path, e.name));
}

const kB = (bytes) => `${bytes.toLocaleString('en')} bytes`;

export default [
  {
    name: `the whole site, each file gzipped at level 9, is at most ${kB(WHOLE_SITE)}`,
    async run() {
      const sizes = [];
      for (const file of await filesOf(site)) {
        const bytes = await readFile(file);
        sizes.push({ file: path.relative(site, file), raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
      }
      sizes.sort((a, b) => b.gzip - a.gzip);
      const total = sizes.reduce((sum, s) => sum + s.gzip, 0);
      const raw = sizes.reduce((sum, s) => sum + s.raw, 0);
      console.log(`  site: ${sizes.length} files, ${kB(raw)}, ${kB(total)} gzipped (budget ${kB(WHOLE_SITE)}):`);
      for (const s of sizes) console.log(`    ${s.gzip.toString().padStart(7)}  ${s.file} (${kB(s.raw)})`);
      if (!sizes.some((s) => s.file === 'soakmark.wasm')) throw new Error(`no soakmark.wasm in ${sizes.map((s) => s.file).join(', ')}`);
      if (total > WHOLE_SITE) {
        throw new Error(`the site is ${kB(total)} gzipped, ${kB(total - WHOLE_SITE)} over the budget`);
      }
    },
  },
  {
    name: 'a first visit fetches no more than its budget, compressed, before the page is ready',
    async run(page, ctx) {
      const checks = new Checks();
      sent = [];
      await page.goto(gzipServer.url);
      await waitFor(() => page.evaluate(() => document.documentElement.classList.contains('ready')),
        { timeout: 30000, interval: 20, what: 'the page to be ready' });
      // Every body the server sent until the page was seen ready, as it went
      // over the wire (the worker's script was asked for, and not found).
      const fetched = sent.filter((f) => f.file !== 'sw.js');
      const total = fetched.reduce((sum, f) => sum + f.bytes, 0);
      const budget = BEFORE_READY[ctx.engine];
      console.log(`  ${ctx.engine}: ${fetched.length} requests, ${kB(total)} (budget ${kB(budget)}): `
        + fetched.map((f) => `${f.file} ${f.status === 200 ? f.bytes : f.status}`).join(', '));
      const wasm = fetched.find((f) => f.file === 'soakmark.wasm');
      // Compressed, it is well under two thirds of the file.
      const file = (await readFile(path.join(site, 'soakmark.wasm'))).length;
      checks.true(wasm && wasm.bytes > 0 && wasm.bytes < file * 2 / 3,
                  `the WebAssembly fetched compressed: ${JSON.stringify(wasm)} of ${file} bytes`);
      checks.true(total <= budget, `${kB(total)} fetched before ready, ${kB(total - budget)} over the budget`);
      checks.done();
    },
  },
];
