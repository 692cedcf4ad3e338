// A device with neither Arial nor Liberation Sans: the page fetches its own
// cut of Liberation Sans. Its texts must then take the widths they take with
// the system's fonts, or the bold captions, which fill the design's boxes,
// no longer fit them (WebKit rounds the advances of an unhinted face up to
// whole pixels). Timed here against a copy of the site whose style sheet
// names no system font, each bold text of the window beside its width on the
// site as built, at the design's size and in one column.
import { rmSync } from 'node:fs';
import { cp, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { Checks, prepareSite } from '../page/site.mjs';
import { waitFor } from '../driver/processes.mjs';
import { styleOf, withStyle } from '../../tools/inline_style.mjs';

let asBuilt;
let ownFonts;

export async function before(shared) {
  asBuilt = await prepareSite(shared);
  const copy = await mkdtemp(path.join(os.tmpdir(), 'soakmark-fonts-'));
  process.once('exit', () => rmSync(copy, { recursive: true, force: true }));
  await cp(path.join(shared.root, 'build/web/site'), copy, { recursive: true });
  const document = path.join(copy, 'index.html');
  const html = await readFile(document, 'utf8');
  const style = styleOf(html);
  const withoutSystemFonts = style.replace(/local\("[^"]*"\),\s*/g, '');
  if (withoutSystemFonts === style) throw new Error('the style sheet names no system font to leave out');
  await writeFile(document, withStyle(html, withoutSystemFonts));
  ownFonts = await shared.serve(copy, {}, { compress: true });
}

// Every text of the window drawn in a bold face: its element and its width.
function boldTexts() {
  const out = [];
  const walker = document.createTreeWalker(document.getElementById('form2'), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const element = node.parentElement;
    if (!node.textContent.trim() || element.closest('[hidden], .visually-hidden')) continue;
    if (Number(getComputedStyle(element).fontWeight) < 700) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    out.push({ id: element.id || element.className, text: node.textContent.trim(), width: range.getBoundingClientRect().width });
  }
  return out;
}

async function measure(page, url) {
  await page.goto(url);
  await waitFor(() => page.evaluate(() => document.documentElement.classList.contains('ready')),
    { timeout: 30000, interval: 20, what: 'the page to be ready' });
  const faces = await page.evaluate(() => [...document.fonts].map((f) => `${f.weight} ${f.status}`).sort());
  return { faces, texts: await page.evaluate(boldTexts) };
}

async function compare(page) {
  const checks = new Checks();
  const system = await measure(page, await asBuilt);
  const own = await measure(page, ownFonts);
  checks.equal(own.faces, ['400 loaded', '700 loaded'], 'the site\'s own faces, both fetched and loaded');
  checks.true(system.texts.length >= 20, `bold texts found: ${system.texts.length}`);
  checks.equal(own.texts.map((t) => t.text), system.texts.map((t) => t.text), 'the same bold texts');
  system.texts.forEach((t, i) => {
    const width = own.texts[i]?.width;
    checks.true(Math.abs(width - t.width) <= 0.5,
      `${t.id} "${t.text}": ${width?.toFixed(2)} px with the site's own fonts, ${t.width.toFixed(2)} px with the system's`);
  });
  checks.done();
}

export default [
  {
    name: 'with only the site\'s own fonts every bold text is as wide as with the system\'s, as designed',
    options: { width: 1280, height: 800, language: 'en-US' },
    run: compare,
  },
  {
    name: 'with only the site\'s own fonts every bold text is as wide as with the system\'s, in one column',
    options: { width: 600, height: 800, language: 'en-US' },
    run: compare,
  },
];
