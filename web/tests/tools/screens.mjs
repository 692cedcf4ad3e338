// Pictures of the page in every engine, and a comparison of two sets of them,
// to show that a change to the build, the fonts or the start-up leaves the
// page looking the same.
//
//   node web/tests/tools/screens.mjs shoot SITE OUT [--engine all|NAME[,NAME]]
//   node web/tests/tools/screens.mjs compare BEFORE AFTER [--diff FOLDER]
//
// shoot serves the built site SITE (a folder with index.html) and writes, per
// engine and width, <engine>-<width>-start-<n>.png once the page is ready and
// <engine>-<width>-rate20-<n>.png after 20 in the rate field and a
// Recalculate; n counts screenfuls from the top, so a one-column page is
// pictured whole. The widths are 1,280 and 390 CSS pixels; an engine that
// cannot show a window that narrow (WebKitGTK) is pictured at its narrowest.
//
// compare reads every picture of BEFORE that AFTER also has and prints, per
// engine, how many pixels differ and by how much at most; --diff writes a
// picture of each differing pair, the differing pixels in magenta over a
// faded copy of BEFORE. It exits 1 when any pixel differs or a picture is
// missing or of another size.
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { crc32, deflateSync, inflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { ENGINES, capabilitiesOf, closeEverything, openEngine } from '../driver/index.mjs';
import { sleep, waitFor } from '../driver/processes.mjs';
import { startServer } from '../../tools/serve.mjs';
import { facesLoaded } from '../page/site.mjs';

const WIDTHS = [{ width: 1280, height: 800 }, { width: 390, height: 844 }];

// ---- PNG, 8 bits per channel, not interlaced (what the engines write) ----------

export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let header;
  const data = [];
  let palette = null;
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    offset += 12 + length;
  }
  const { width, height, depth, colour, interlace } = header;
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colour];
  if (depth !== 8 || interlace !== 0 || !channels) {
    throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up[x];
      const c = x >= channels ? up[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const s = rows.subarray(i * channels, (i + 1) * channels);
    let pixel;
    if (colour === 0) pixel = [s[0], s[0], s[0], 255];
    else if (colour === 2) pixel = [s[0], s[1], s[2], 255];
    else if (colour === 3) pixel = [palette[s[0] * 3], palette[s[0] * 3 + 1], palette[s[0] * 3 + 2], 255];
    else if (colour === 4) pixel = [s[0], s[0], s[0], s[1]];
    else pixel = [s[0], s[1], s[2], s[3]];
    rgba.set(pixel, i * 4);
  }
  return { width, height, rgba };
}

export function encodePng({ width, height, rgba }) {
  const chunk = (type, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// ---- Pictures ------------------------------------------------------------

async function untilReady(page) {
  await waitFor(() => page.evaluate(() => document.documentElement.classList.contains('ready')),
    { timeout: 30000, what: 'the page to be ready' });
  await facesLoaded(page);
  await sleep(1000);
}

// One picture per screenful, from the top of the page to its end (the last
// one scrolled as far as the page goes).
async function screenfuls(page, out, stem) {
  const { scrollHeight, innerHeight } = await page.evaluate(() => ({
    scrollHeight: document.documentElement.scrollHeight, innerHeight,
  }));
  const names = [];
  for (let n = 0, top = 0; ; n++, top += innerHeight) {
    await page.evaluate((y) => { window.scrollTo(0, y); }, top);
    await sleep(150);
    const name = `${stem}-${n}.png`;
    await page.screenshot(path.join(out, name));
    names.push(name);
    if (top + innerHeight >= scrollHeight) break;
  }
  await page.evaluate(() => { window.scrollTo(0, 0); });
  return names;
}

async function shoot(site, out, engines) {
  mkdirSync(out, { recursive: true });
  const server = await startServer({ root: site });
  try {
    for (const engine of engines) {
      for (const { width: wanted, height } of WIDTHS) {
        const width = Math.max(wanted, capabilitiesOf(engine).minWidth ?? 0);
        const page = await openEngine(engine, { width, height, language: 'en-US' });
        try {
          await page.goto(server.url);
          await untilReady(page);
          const names = await screenfuls(page, out, `${engine}-${width}-start`);
          const rate = await page.find('textbox', 'Emitter Application Rate (l/h)');
          await page.callOn(rate, '(el) => { el.focus(); el.value = ""; }', []);
          await page.type(rate, '20');
          await page.click(await page.find('button', 'Recalculate'));
          await sleep(300);
          names.push(...await screenfuls(page, out, `${engine}-${width}-rate20`));
          const note = width !== wanted ? ` (its narrowest; ${wanted} px asked)` : '';
          console.log(`${engine} ${width} px${note}: ${names.join(' ')}`);
        } finally {
          await page.close();
        }
      }
    }
  } finally {
    await closeEverything();
    await server.close();
  }
}

// ---- Comparison ------------------------------------------------------------

function compare(before, after, diffFolder) {
  const names = readdirSync(before).filter((n) => n.endsWith('.png')).sort();
  const present = new Set(readdirSync(after));
  const perEngine = {};
  let clean = true;
  if (diffFolder) mkdirSync(diffFolder, { recursive: true });
  for (const name of names) {
    const engine = name.split('-')[0];
    const sum = (perEngine[engine] ??= { pictures: 0, differing: 0, pixels: 0, worst: 0, problems: [] });
    sum.pictures++;
    if (!present.has(name)) {
      sum.problems.push(`${name}: missing after`);
      clean = false;
      continue;
    }
    const a = decodePng(readFileSync(path.join(before, name)));
    const b = decodePng(readFileSync(path.join(after, name)));
    if (a.width !== b.width || a.height !== b.height) {
      sum.problems.push(`${name}: ${a.width}×${a.height} before, ${b.width}×${b.height} after`);
      clean = false;
      continue;
    }
    let pixels = 0;
    let worst = 0;
    const diff = diffFolder ? Buffer.alloc(a.rgba.length) : null;
    for (let i = 0; i < a.rgba.length; i += 4) {
      const delta = Math.max(...[0, 1, 2, 3].map((k) => Math.abs(a.rgba[i + k] - b.rgba[i + k])));
      if (delta > 0) {
        pixels++;
        worst = Math.max(worst, delta);
      }
      if (diff) {
        const grey = 255 - ((255 - (a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2]) / 3) >> 2);
        diff.set(delta > 0 ? [255, 0, 255, 255] : [grey, grey, grey, 255], i);
      }
    }
    if (pixels > 0) {
      clean = false;
      sum.differing++;
      sum.pixels += pixels;
      sum.worst = Math.max(sum.worst, worst);
      sum.problems.push(`${name}: ${pixels} pixels differ, by at most ${worst}`);
      if (diff) writeFileSync(path.join(diffFolder, `diff-${name}`), encodePng({ width: a.width, height: a.height, rgba: diff }));
    }
  }
  for (const [engine, s] of Object.entries(perEngine)) {
    console.log(`${engine.padEnd(8)} ${s.pictures} pictures, ${s.differing} differ, ${s.pixels} pixels in all, `
      + `largest channel difference ${s.worst}`);
    for (const p of s.problems) console.log(`  ${p}`);
  }
  return clean;
}

async function main() {
  const [command, first, second, ...rest] = process.argv.slice(2);
  const option = (name) => {
    const i = rest.indexOf(name);
    return i >= 0 ? rest[i + 1] : undefined;
  };
  if (command === 'shoot' && first && second) {
    const chosen = option('--engine') ?? 'all';
    const engines = chosen === 'all' ? ENGINES : chosen.split(',');
    engines.forEach(capabilitiesOf);
    await shoot(path.resolve(first), path.resolve(second), engines);
    return 0;
  }
  if (command === 'compare' && first && second) {
    const diff = option('--diff');
    return compare(path.resolve(first), path.resolve(second), diff && path.resolve(diff)) ? 0 : 1;
  }
  console.error('usage: screens.mjs shoot SITE OUT [--engine all|NAME] | compare BEFORE AFTER [--diff FOLDER]');
  return 2;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().then((code) => process.exit(code), async (error) => {
    console.error(error.stack ?? error);
    await closeEverything();
    process.exit(1);
  });
}
