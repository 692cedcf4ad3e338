// The size of the whole site as a visitor's browser fetches it compressed:
// every file gzipped at level 9, summed, within the budget.
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { prepareSite } from '../page/site.mjs';

const BUDGET = 200_000;
let site;

export async function before(shared) {
  await prepareSite(shared);
  site = path.join(shared.root, 'build/web/site');
}

async function filesOf(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries.filter((e) => e.isFile()).map((e) => path.join(e.parentPath ?? e.path, e.name));
}

export default [
  {
    name: `the whole site, each file gzipped at level 9, is at most ${BUDGET.toLocaleString('en')} bytes`,
    async run() {
      const sizes = [];
      for (const file of await filesOf(site)) {
        const bytes = await readFile(file);
        sizes.push({ file: path.relative(site, file), raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });
      }
      sizes.sort((a, b) => b.gzip - a.gzip);
      const total = sizes.reduce((sum, s) => sum + s.gzip, 0);
      const raw = sizes.reduce((sum, s) => sum + s.raw, 0);
      console.log(`  site: ${sizes.length} files, ${raw.toLocaleString('en')} bytes, ${total.toLocaleString('en')} bytes gzipped`
        + ` (budget ${BUDGET.toLocaleString('en')}); the biggest:`);
      for (const s of sizes.slice(0, 6)) {
        console.log(`    ${s.gzip.toString().padStart(7)}  ${s.file} (${s.raw.toLocaleString('en')} bytes)`);
      }
      if (!sizes.some((s) => s.file === 'soakmark.wasm')) throw new Error(`no soakmark.wasm in ${sizes.map((s) => s.file).join(', ')}`);
      if (total > BUDGET) {
        throw new Error(`the site is ${total.toLocaleString('en')} bytes gzipped, ${(total - BUDGET).toLocaleString('en')} over the budget`);
      }
    },
  },
];
