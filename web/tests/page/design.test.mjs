// The window as designed: every control's place and size within #form2 at a
// desktop size, its colours and fonts as the core's design tables give them,
// the captions over their fields, the order the Tab key visits the controls
// with a visible focus ring on each; and below the design's width, one column.
import {
  CAPTIONS, Checks, VISIBLE_TEXT, awaitDialog, boxes, closeDialog, fillAll, finish, loadDesign, openPage, prepareSite,
  recalculate,
} from './site.mjs';

// The design's tables, read from the core in Node: the page's styles are
// judged against them, not against what the page itself was handed.
let design;
export async function before(ctx) {
  await prepareSite(ctx);
  design = await loadDesign(ctx.root);
}

// id: [left, top, width, height] relative to #form2; null leaves a size unchecked.
const PANEL2_TOP = 161;
const DESIGN_BOXES = {
  form2: [0, 0, 1262, 606], // the window as designed and the Plan panel beside it
  Panel3: [862, 0, 400, 606],
  Panel1: [0, 0, 862, 161],
  Panel2: [0, PANEL2_TOP, 862, 445],
  AppRate: [464, 24, 161, 19],
  Duration: [464, 72, 161, 19],
  btwL: [208, 24, 161, 19],
  onL: [208, 72, 161, 19],
  IniHead: [8, 8, 193, 129],
  RecalcButton: [688, 24, 161, 25],
  Label3: [232, 120, null, null],
  appAmt: [368, 120, 17, 17],
  Label4: [392, 120, null, null],
  AppAmount: [448, 120, 25, 17],
  Label1: [472, 120, null, null],
  mlha: [592, 120, null, null],
  Label2: [632, 120, null, null],
  Chart1: [64, PANEL2_TOP + 36, 265, 337],
  Chart2: [432, PANEL2_TOP + 36, 265, 337],
};

// The controls in the order Tab visits them from the rate's field, where the
// focus starts; after the last, the focus may leave the page for the
// browser's own controls once before it comes back to the rate.
const TAB_ORDER = [
  { role: 'textbox', name: CAPTIONS.Duration },
  { role: 'button', name: 'Recalculate' },
  { role: 'textbox', name: CAPTIONS.btwL },
  { role: 'textbox', name: CAPTIONS.onL },
  { role: 'radio', name: 'moist' },
  { role: 'img', name: 'Wide Pattern' },
  { role: 'button', name: 'Zoom in' },
  { role: 'button', name: 'Zoom out' },
  { role: 'button', name: 'Full view' },
  { role: 'img', name: 'Narrow Pattern' },
  { role: 'button', name: 'Zoom in' },
  { role: 'button', name: 'Zoom out' },
  { role: 'button', name: 'Full view' },
  { role: 'button', name: 'Share' },
  { role: 'button', name: 'Print' },
  { role: 'textbox', name: 'Depth to wet (mm)' },
  { role: 'textbox', name: 'Crop water use (mm/day)' },
  { role: 'checkbox', name: 'Show neighbouring emitters' },
];
const FIRST = { role: 'textbox', name: CAPTIONS.AppRate };

// Each control's colours, by their names in the design's colour table, and
// its font, by the name of its row in the font table; as designed or in one
// column.
function looks(oneColumn) {
  return [
    // [selector, { computed property: colour }, font]
    ['html', { backgroundColor: oneColumn ? 'teal' : 'page' }],
    ['#Panel1', { backgroundColor: 'teal' }],
    ['#Panel2', { backgroundColor: 'panel2' }],
    ['#AppRate_EditLabel', { color: 'aqua' }, 'fieldCaption'],
    ['#AppRate', { color: 'inputText', backgroundColor: 'inputBackground', borderTopColor: 'inputBorder' }, 'window'],
    ['#RecalcButton', { color: 'black', backgroundColor: 'buttonFace', borderTopColor: 'buttonBorder' }, 'button'],
    ['#IniHead', { color: 'black', backgroundColor: 'silver' }, 'group'],
    ['.chart-buttons button', { color: 'black', backgroundColor: 'buttonFace' }, 'chartButton'],
    // The line: aqua captions, white values on the teal of their own boxes.
    ...design.texts.map((t) => [`#${t.name}`, {
      color: t.font === 'value' ? 'white' : 'aqua',
      ...(t.opaque && !oneColumn ? { backgroundColor: 'teal' } : {}),
    }, t.font]),
  ];
}

// The numbers of a CSS colour, whichever of #rrggbb, rgb() and rgba() it is
// written in.
const channels = (colour) => {
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(colour ?? '');
  if (hex) return hex.slice(1).map((h) => parseInt(h, 16));
  return (colour ?? '').match(/[\d.]+/g)?.map(Number) ?? [];
};

// Compares the computed colours and fonts of the controls with the design's tables.
async function checkLooks(page, checks, oneColumn) {
  const table = looks(oneColumn);
  const computed = await page.evaluate((selectors) => selectors.map((selector) => {
    const el = document.querySelector(selector);
    if (!el) return null;
    const s = getComputedStyle(el);
    return {
      color: s.color, backgroundColor: s.backgroundColor, borderTopColor: s.borderTopColor,
      fontSize: s.fontSize, fontWeight: s.fontWeight, fontFamily: s.fontFamily,
    };
  }), table.map(([selector]) => selector));
  const layout = oneColumn ? ' in one column' : '';
  for (const [k, [selector, colours, fontName]] of table.entries()) {
    const style = computed[k];
    if (!checks.true(style, `${selector} is missing`)) continue;
    for (const [property, name] of Object.entries(colours)) {
      const wanted = design.colours[name];
      if (!checks.true(wanted, `${selector}: no colour ${name} in the design`)) continue;
      checks.equal(channels(style[property]), channels(wanted), `${selector}${layout}: ${property} ${style[property]}, designed ${name}`);
    }
    if (!fontName) continue;
    const row = design.fonts[fontName];
    if (!checks.true(row, `${selector}: no font ${fontName} in the design`)) continue;
    const font = oneColumn ? row.oneColumn : row.font;
    checks.equal({ size: parseFloat(style.fontSize), bold: Number(style.fontWeight) >= 600 }, font,
      `${selector}${layout}: font ${style.fontWeight} ${style.fontSize}, designed ${fontName}`);
    checks.true(style.fontFamily.includes(design.family), `${selector}: font-family ${style.fontFamily}`);
  }
}

// Whether the focused element shows a ring: an outline or a box shadow
// that is drawn, in a colour that is not transparent.
function focusRing(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return { ring: false, what: 'nothing focused' };
    const s = getComputedStyle(el);
    const outline = s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) >= 1 && !/rgba\(.*, 0\)$/.test(s.outlineColor);
    const shadow = s.boxShadow && s.boxShadow !== 'none';
    return { ring: outline || Boolean(shadow), colour: s.outlineColor, what: `${el.tagName}#${el.id} outline ${s.outlineStyle} ${s.outlineWidth} ${s.outlineColor}; shadow ${s.boxShadow}` };
  });
}

export default [
  {
    name: 'at 1,280 × 800 every control stands where designed, in the colours and fonts of the design',
    options: { width: 1280, height: 800 },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      checks.equal(await page.evaluate(() => document.title), 'Soakmark', 'the title');
      const found = await boxes(page, Object.keys(DESIGN_BOXES));
      for (const [id, wanted] of Object.entries(DESIGN_BOXES)) {
        const box = found[id];
        if (!checks.true(box, `#${id} is missing`)) continue;
        const actual = [box.left, box.top, box.width, box.height];
        const off = wanted.some((v, k) => v !== null && Math.abs(actual[k] - v) > 1);
        if (off) checks.fail(`#${id}: box ${actual.map((v) => Math.round(v * 10) / 10)}, designed ${wanted}`);
      }
      await checkLooks(page, checks, false);
      // The result line reads left to right without overlaps (the design's
      // own boxes of AppAmount and Label1 share a pixel).
      const line = ['Label3', 'appAmt', 'Label4', 'AppAmount', 'Label1', 'mlha', 'Label2'].map((id) => ({ id, ...found[id] }));
      for (let k = 1; k < line.length; k++) {
        checks.true(line[k].left >= line[k - 1].left + line[k - 1].width - 1.5,
          `#${line[k].id} overlaps #${line[k - 1].id}`);
      }
      checks.true(line.every((t) => t.left + t.width <= 862 - 8 + 1), 'the result line ends inside the panel');
      // The design holds down to its own width.
      await page.setViewport(862, 700);
      const narrowest = await boxes(page, ['form2', 'AppRate', 'Chart2', 'Panel3']);
      // The Plan panel goes below the window where there is no room beside it.
      checks.equal([narrowest.form2.width, narrowest.form2.height], [862, 2 * 606], '#form2 at 862 px');
      checks.equal([narrowest.Panel3.left, narrowest.Panel3.top], [0, 606], '#Panel3 at 862 px');
      checks.equal([narrowest.AppRate.left, narrowest.AppRate.top], [464, 24], '#AppRate at 862 px');
      checks.equal([narrowest.Chart2.left, narrowest.Chart2.top], [432, PANEL2_TOP + 36], '#Chart2 at 862 px');
      checks.true(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'no sideways scrolling at 862 px');
      await finish(page, checks);
    },
  },
  {
    name: 'captions 3 px above their fields, left-aligned; every text in the design\'s family, on its lines, apart from the others',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const captions = await page.evaluate((ids) => ids.map((id) => {
        const field = document.getElementById(id);
        const label = field.labels?.[0];
        if (!label) return { id, missing: true };
        const f = field.getBoundingClientRect();
        const r = label.getBoundingClientRect();
        // The text's own box, which the label's box may exceed.
        const range = document.createRange();
        range.selectNodeContents(label);
        const t = range.getBoundingClientRect();
        return { id, text: label.textContent.replace(/\s+/g, ' ').trim(), gap: f.top - r.bottom, textGap: f.top - t.bottom, left: r.left - f.left };
      }), Object.keys(CAPTIONS));
      for (const c of captions) {
        if (!checks.true(!c.missing, `#${c.id} has no label`)) continue;
        checks.equal(c.text, CAPTIONS[c.id], `#${c.id}: its caption`);
        checks.true(Math.abs(c.gap - 3) <= 1, `#${c.id}: caption ${c.gap} px above the field (text ${c.textGap} px)`);
        checks.true(Math.abs(c.left) <= 1, `#${c.id}: caption ${c.left} px right of the field's left edge`);
      }
      for (const [id, caption] of Object.entries(CAPTIONS)) {
        const field = await page.find('textbox', caption);
        checks.equal(await page.attribute(field, 'id'), id, `the field named ${caption}`);
      }
      const fonts = await page.evaluate((family) => {
        const walker = document.createTreeWalker(document.getElementById('form2'), NodeFilter.SHOW_TEXT);
        const families = new Map();
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          if (!node.data.trim()) continue;
          const el = node.parentElement;
          if (el.closest('[hidden]')) continue;
          families.set(getComputedStyle(el).fontFamily, `${el.tagName}#${el.id}`);
        }
        for (const el of document.querySelectorAll('#form2 input[type="text"], #form2 button')) {
          families.set(getComputedStyle(el).fontFamily, `${el.tagName}#${el.id}`);
        }
        const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === family).map((f) => f.status);
        return { families: [...families], faces };
      }, design.family);
      // Every text on one line (or the lines the core broke it into), inside its control's box, and apart from every other.
      const texts = await page.evaluate(() => {
        const out = [];
        // Text kept for screen readers alone sits in a box of a pixel that clips it.
        const forScreenReaders = (el) => {
          for (let e = el; e; e = e.parentElement) {
            const r = e.getBoundingClientRect();
            const s = getComputedStyle(e);
            if (r.width <= 1 && r.height <= 1 && (s.overflow !== 'visible' || s.clipPath !== 'none')) return true;
          }
          return false;
        };
        const walker = document.createTreeWalker(document.getElementById('form2'), NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const el = node.parentElement;
          if (!node.data.trim() || el.closest('[hidden], dialog') || forScreenReaders(el)) continue;
          const range = document.createRange();
          range.selectNodeContents(node);
          const rects = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
          if (!rects.length) continue;
          const r = range.getBoundingClientRect();
          const tops = new Set(rects.map((q) => Math.round(q.top)));
          out.push({ text: node.data.trim(), owner: el.closest('[id]').id, lines: tops.size, rect: [r.left, r.top, r.right, r.bottom] });
        }
        return out;
      });
      for (const t of texts) {
        // A text of the Plan panel's table stands on the lines the core broke it into.
        const lines = t.text.split('\n').length;
        checks.true(t.lines === lines, `"${t.text}" (#${t.owner}) takes ${t.lines} lines, not ${lines}`);
      }
      for (let a = 0; a < texts.length; a++) {
        for (let b = a + 1; b < texts.length; b++) {
          const [p, q] = [texts[a].rect, texts[b].rect];
          const overlap = Math.min(p[2], q[2]) - Math.max(p[0], q[0]) > 1 && Math.min(p[3], q[3]) - Math.max(p[1], q[1]) > 1;
          if (overlap) checks.fail(`"${texts[a].text}" (#${texts[a].owner}) and "${texts[b].text}" (#${texts[b].owner}) overlap`);
        }
      }
      for (const [family, example] of fonts.families) {
        checks.true(family.includes(design.family), `font-family of ${example}: ${family}`);
      }
      checks.true(fonts.faces.includes('loaded'), `a ${design.family} face loaded: ${JSON.stringify(fonts.faces)}`);
      await finish(page, checks);
    },
  },
  {
    name: 'Tab visits the controls in order, each with a visible focus ring; at start the rate is selected',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const start = await page.evaluate(() => {
        const el = document.activeElement;
        return { id: el?.id, selected: el && el.value !== undefined ? el.value.slice(el.selectionStart, el.selectionEnd) : null, value: el?.value };
      });
      checks.equal(start, { id: 'AppRate', selected: '2', value: '2' }, 'the focus at start');
      const ringColour = channels(design.colours.focusRing);
      let ring = await focusRing(page);
      checks.true(ring.ring, `no focus ring at start: ${ring.what}`);
      checks.equal(channels(ring.colour), ringColour, 'the focus ring\'s colour at start');
      for (const [k, wanted] of TAB_ORDER.entries()) {
        await page.press('Tab');
        checks.equal(await page.focused(), wanted, `Tab ${k + 1}`);
        ring = await focusRing(page);
        checks.true(ring.ring, `Tab ${k + 1}: no focus ring: ${ring.what}`);
        checks.equal(channels(ring.colour), ringColour, `Tab ${k + 1}: the focus ring's colour`);
      }
      // Shift+Tab walks the same way back to the rate.
      const back = [...TAB_ORDER.slice(0, -1).reverse(), FIRST];
      for (const [k, wanted] of back.entries()) {
        await page.press('Shift+Tab');
        checks.equal(await page.focused(), wanted, `Shift+Tab ${k + 1} from the last control`);
      }
      // Past the last control the focus comes back to the rate, after a
      // stop outside the page in some engines.
      for (let k = 0; k < TAB_ORDER.length; k++) await page.press('Tab');
      await page.press('Tab');
      if ((await page.focused()) === null) await page.press('Tab');
      checks.equal(await page.focused(), FIRST, 'Tab after the last control');
      await finish(page, checks);
    },
  },
  {
    name: 'the result line makes room for long values and shortens them in the middle where it must',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const LINE = ['Label3', 'appAmt', 'Label4', 'AppAmount', 'Label1', 'mlha', 'Label2'];
      const read = () => page.call(`(ids) => ids.map((id) => {
        const el = document.getElementById(id);
        const form = document.getElementById('form2').getBoundingClientRect();
        const r = el.getBoundingClientRect();
        return { id, text: (${VISIBLE_TEXT})(el), title: el.getAttribute('title'), left: r.left - form.left, right: r.right - form.left };
      })`, [LINE]);
      const CASES = [
        // [what, inputs, check(line)]
        ['a depth of five digits moves the rest right', { AppRate: '1000', Duration: '10', onL: '0.5', btwL: '1' }, (line) => {
          checks.equal(line.map((t) => t.text), ['You have applied:', '20000', 'mm  or', '10000', 'litres/emitter  or', '2E002', 'Ml/ha'],
            'the texts, whole');
          checks.true(line[2].left > 392, `"mm  or" moved right: at ${line[2].left}`);
          checks.true(line.every((t) => t.title === null), 'no tooltips while every value is whole');
        }],
        ['values too long for the panel are shortened, whole in their tooltips', { AppRate: '123456789012345678', Duration: '5', onL: '0.5', btwL: '1e-300' }, (line) => {
          const shortened = line.filter((t) => t.text.includes('\u2026'));
          checks.true(shortened.length > 0, `a value shortened: ${JSON.stringify(line.map((t) => t.text))}`);
          for (const t of shortened) {
            const [head, tail] = t.text.split('\u2026');
            checks.true(t.title && !t.title.includes('\u2026') && t.title.startsWith(head) && t.title.endsWith(tail)
              && t.title.length > t.text.length, `#${t.id} shows ${t.text}, its tooltip ${t.title}`);
          }
          checks.true(line.at(-1).right <= 862 - 8 + 1, `the line ends at ${line.at(-1).right}`);
        }],
        ["the design's values stand as designed again", { AppRate: '2', Duration: '5', onL: '0.5', btwL: '1.5' }, (line) => {
          checks.equal(line.map((t) => Math.round(t.left)), [232, 368, 392, 448, 472, 592, 632], 'the lefts');
          checks.true(line.every((t) => t.title === null), 'no tooltips left behind');
        }],
      ];
      for (const [what, inputs, check] of CASES) {
        await fillAll(page, inputs);
        await recalculate(page);
        if (await awaitDialog(page, { timeout: 300 })) await closeDialog(page);
        const line = await read();
        for (let k = 1; k < line.length; k++) {
          checks.true(line[k].left >= line[k - 1].right - 1.5, `${what}: #${line[k].id} overlaps #${line[k - 1].id}`);
        }
        check(line);
      }
      await finish(page, checks);
    },
  },
  ...[
    { width: 375, height: 800 },
    { width: 600, height: 900 },
  ].map(({ width, height }) => ({
    name: `one column at ${width} px wide: nothing wider than the window, nothing overlapping (phone layout, a later step)`,
    needs: [{ width }],
    options: { width, height },
    async run(page, ctx) {
      const checks = new Checks();
      await openPage(page);
      await page.screenshot(ctx.artifact(`page-${width}x${height}.png`));
      const layout = await page.evaluate(() => {
        const ids = ['AppRate', 'Duration', 'btwL', 'onL', 'IniHead', 'RecalcButton', 'Chart1', 'Chart2'];
        const rects = Object.fromEntries(ids.map((id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return [id, { left: r.left, right: r.right, top: r.top + scrollY, bottom: r.bottom + scrollY }];
        }));
        return { rects, scrollWidth: document.documentElement.scrollWidth, innerWidth };
      });
      checks.true(layout.scrollWidth <= layout.innerWidth, `the page scrolls sideways: ${layout.scrollWidth} > ${layout.innerWidth}`);
      const entries = Object.entries(layout.rects);
      for (const [id, r] of entries) {
        checks.true(r.left >= 0 && r.right <= layout.innerWidth + 0.5, `#${id} leaves the window: ${r.left}..${r.right}`);
      }
      for (let a = 0; a < entries.length; a++) {
        for (let b = a + 1; b < entries.length; b++) {
          const [ia, ra] = entries[a];
          const [ib, rb] = entries[b];
          const overlap = ra.left < rb.right - 0.5 && rb.left < ra.right - 0.5 && ra.top < rb.bottom - 0.5 && rb.top < ra.bottom - 0.5;
          checks.true(!overlap, `#${ia} and #${ib} overlap`);
        }
      }
      // One column: the fields stand one under another, in the fonts read at arm's length.
      const fields = ['AppRate', 'Duration', 'btwL', 'onL'].map((id) => layout.rects[id]);
      checks.true(fields.every((r, k) => k === 0 || r.top >= fields[k - 1].bottom), 'the fields stand one under another');
      await checkLooks(page, checks, true);
      await finish(page, checks);
    },
  })),
];
