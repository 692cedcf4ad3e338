// The window in the page's markup: with no script run at all, the page shows
// the window as built, its first field focused, each chart as a picture over
// its canvas; when the running core takes it over, nothing that was shown
// moves or changes its size, and the canvases replace the pictures. A site
// whose main module does nothing shows the markup alone.
import { cpSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { waitFor } from '../driver/processes.mjs';
import { Checks, facesLoaded, openPage, prepareSite } from './site.mjs';

let markupOnly = null;

export async function before(ctx) {
  await prepareSite(ctx);
  const folder = path.join(ctx.root, 'build/web/markup-only-site');
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  cpSync(path.join(ctx.root, 'build/web/site'), folder, { recursive: true });
  writeFileSync(path.join(folder, 'app.mjs'), '// The markup alone.\n');
  markupOnly = ctx.serve(path.relative(ctx.root, folder));
}

// The box of every element of the window that shows, by its id, in the
// page's own coordinates; and which element has the focus.
function shown(page) {
  return page.evaluate(() => {
    const out = {};
    for (const el of document.querySelectorAll('#form2 [id]')) {
      const style = getComputedStyle(el);
      const r = el.getBoundingClientRect();
      if (style.visibility !== 'visible' || r.width === 0 || r.height === 0) continue;
      // A box that shows nothing itself or in it (the result line until the
      // page has placed its texts) shows nothing.
      if (!/^(INPUT|BUTTON|CANVAS|svg)$/.test(el.tagName) && !el.querySelector('input, button, canvas')
          && el.innerText.trim() === '') continue;
      out[el.id] = { left: r.left + scrollX, top: r.top + scrollY, width: r.width, height: r.height };
    }
    return { boxes: out, focused: document.activeElement?.id ?? null };
  });
}

export default [
  { width: 1280, height: 800 },
  { width: 600, height: 900 },
  { width: 390, height: 844 },
].map(({ width, height }) => ({
  name: `at ${width} px the markup alone shows the window, the rate focused; nothing shown moves when the core takes over`,
  needs: [{ width }],
  options: { width, height },
  async run(page) {
    const checks = new Checks();
    await page.goto(await markupOnly);
    await waitFor(() => page.evaluate(() => document.readyState === 'complete'), { timeout: 10000, what: 'the markup' });
    await facesLoaded(page);
    const before = await shown(page);
    checks.equal(before.focused, 'AppRate', 'the focus in the markup alone');
    for (const id of ['AppRate', 'Duration', 'btwL', 'onL', 'RecalcButton', 'IniHead', 'Chart1', 'Chart2', 'Depth',
      'Chart1_Picture', 'Chart2_Picture']) {
      checks.true(id in before.boxes, `#${id} shows in the markup alone`);
    }
    for (const chart of ['Chart1', 'Chart2']) {
      checks.equal(before.boxes[`${chart}_Picture`], before.boxes[chart], `${chart}'s picture covers its canvas`);
    }

    await openPage(page);
    const after = await shown(page);
    const moved = [];
    const pictures = Object.keys(before.boxes).filter((id) => id.endsWith('_Picture'));
    checks.equal(pictures.filter((id) => id in after.boxes), [], 'pictures left once the core has painted');
    for (const [id, a] of Object.entries(before.boxes)) {
      if (pictures.includes(id)) continue;
      const b = after.boxes[id];
      if (!b) {
        moved.push(`#${id} no longer shows`);
        continue;
      }
      const off = Math.max(...['left', 'top', 'width', 'height'].map((k) => Math.abs(a[k] - b[k])));
      if (off > 0.5) moved.push(`#${id} ${JSON.stringify(a)} -> ${JSON.stringify(b)}`);
    }
    checks.equal(moved, [], 'what moved when the core took over');
    checks.equal(after.focused, 'AppRate', 'the focus once the core has taken over');
    checks.equal(await page.pageErrors(), [], 'page errors');
    checks.done();
  },
})).concat({
  // What the build wrote stands: each place given again as the page's own
  // style would have the engine work out the style and layout of the
  // window's texts once more before it is ready.
  name: 'the core takes the window over without writing again what the markup already shows',
  options: { width: 1280, height: 800 },
  async run(page) {
    const checks = new Checks();
    await openPage(page);
    const again = await page.evaluate(() => {
      const built = new Map();
      for (const rule of document.styleSheets[0].cssRules) {
        if (/^#[\w-]+$/.test(rule.selectorText ?? '')) built.set(rule.selectorText.slice(1), rule.style);
      }
      const out = [];
      for (const el of document.querySelectorAll('#form2 [style]')) {
        for (const name of ['--left', '--top', '--width', '--height']) {
          const value = el.style.getPropertyValue(name);
          if (value && value === built.get(el.id)?.getPropertyValue(name).trim()) out.push(`#${el.id} ${name} ${value}`);
        }
      }
      return out;
    });
    checks.equal(again, [], 'places the style sheet gives, written again as the page\'s own style');
    checks.done();
  },
});
