// The page on a phone and on a desktop screen. On a phone (touch, three
// device pixels per CSS pixel): nothing scrolls sideways, no text is cut or
// lies over other text, every control a finger uses is at least 44 × 44 CSS
// pixels, no text is smaller than 12 px, and a calculation can be done by
// taps alone. From 862 px wide the window is the design, unchanged by more
// width.
import {
  CAPTIONS, Checks, finish, openPage, prepareSite, state,
} from '../page/site.mjs';
import { sleep } from '../driver/processes.mjs';

export const before = prepareSite;

const PHONES = [
  { width: 360, height: 740 },
  { width: 390, height: 844 },
];
const MIN_TARGET = 44;
const MIN_FONT = 12;

// Everything a person sees laid out on the page, measured in it: the page's
// width, each visible text's boxes (one per line fragment), the boxes of the
// controls a finger uses, and each text's computed font size.
function measure() {
  const visible = (el) => (el.checkVisibility ? el.checkVisibility({ visibilityProperty: true, opacityProperty: true })
    : el.offsetParent !== null);
  // text kept for a screen reader alone is clipped to a pixel on purpose
  const hiddenForScreenOnly = (el) => el.closest('.visually-hidden') !== null;
  const name = (el) => `${el.tagName.toLowerCase()}${el.id ? `#${el.id}` : ''}${el.className && typeof el.className === 'string' ? `.${el.className.trim().split(/\s+/).join('.')}` : ''}`
    + ` "${(el.textContent || el.value || '').trim().slice(0, 30)}"`;
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const el = node.parentElement;
    if (!node.textContent.trim() || !el || !visible(el) || hiddenForScreenOnly(el)) continue;
    if (el.closest('noscript, script, style, [hidden]')) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const rects = [...range.getClientRects()].filter((r) => r.width > 0.5 && r.height > 0.5)
      .map((r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom }));
    const style = getComputedStyle(el);
    const block = style.display === 'inline' ? null : { scroll: el.scrollWidth, client: el.clientWidth };
    texts.push({ element: name(el), rects, font: parseFloat(style.fontSize), block, overflow: style.overflowX });
  }
  // Fields show their value, not text nodes: their text must fit too.
  for (const input of document.querySelectorAll('input[type="text"]')) {
    if (!visible(input)) continue;
    texts.push({
      element: name(input), rects: [], font: parseFloat(getComputedStyle(input).fontSize),
      block: { scroll: input.scrollWidth, client: input.clientWidth },
    });
  }
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { element: name(el), width: r.width, height: r.height };
  };
  const targets = [
    ...document.querySelectorAll('input[type="text"], button, canvas'),
    // a radio item is its label: the whole label takes the tap
    ...[...document.querySelectorAll('input[type="radio"]')].map((r) => r.labels?.[0] ?? r),
  ].filter(visible).map(box);
  return {
    innerWidth,
    scrollWidth: document.documentElement.scrollWidth,
    bodyScrollWidth: document.body.scrollWidth,
    texts,
    targets,
  };
}

function intersects(a, b) {
  const tolerance = 0.5;
  return a.left < b.right - tolerance && b.left < a.right - tolerance
    && a.top < b.bottom - tolerance && b.top < a.bottom - tolerance;
}

function checkLayout(checks, m, where) {
  checks.true(m.scrollWidth <= m.innerWidth && m.bodyScrollWidth <= m.innerWidth,
    `${where}: the page scrolls sideways (scrollWidth ${m.scrollWidth}, body ${m.bodyScrollWidth}, innerWidth ${m.innerWidth})`);
  for (const t of m.texts) {
    if (t.block) {
      checks.true(t.block.scroll <= t.block.client + 0.5,
        `${where}: ${t.element} is cut (scrollWidth ${t.block.scroll} > clientWidth ${t.block.client})`);
    }
    for (const r of t.rects) {
      checks.true(r.left >= -0.5 && r.right <= m.innerWidth + 0.5,
        `${where}: ${t.element} runs off the screen (${Math.round(r.left)}…${Math.round(r.right)} of ${m.innerWidth})`);
    }
    checks.true(t.font >= MIN_FONT, `${where}: ${t.element} is in ${t.font} px text, under ${MIN_FONT} px`);
  }
  for (let i = 0; i < m.texts.length; i++) {
    for (let j = i + 1; j < m.texts.length; j++) {
      const a = m.texts[i];
      const b = m.texts[j];
      const hit = a.rects.find((ra) => b.rects.some((rb) => intersects(ra, rb)));
      if (hit) checks.fail(`${where}: ${a.element} and ${b.element} overlap at ${Math.round(hit.left)},${Math.round(hit.top)}`);
    }
  }
  for (const t of m.targets) {
    checks.true(t.width >= MIN_TARGET && t.height >= MIN_TARGET,
      `${where}: ${t.element} is ${t.width.toFixed(1)} × ${t.height.toFixed(1)} CSS px, under ${MIN_TARGET} × ${MIN_TARGET}`);
  }
}

// Scrolls an element into the middle of the screen and, once the scroll has
// been drawn, taps its centre.
async function tapOn(page, selector) {
  const c = await page.evaluate(async (s) => {
    const el = document.querySelector(s);
    el.scrollIntoView({ block: 'center' });
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const r = el.getBoundingClientRect();
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    return { x, y, hit: document.elementFromPoint(x, y) === el };
  }, selector);
  if (!c.hit) throw new Error(`${selector} is not on top at its centre`);
  await sleep(100);
  await page.tap(c.x, c.y);
}

const phoneTests = PHONES.map(({ width, height }) => ({
  name: `a phone ${width} × ${height} at 3 device pixels: no sideways scroll, no cut or overlapping text, `
    + 'targets of 44 px, text of 12 px, a calculation by taps',
  needs: [{ width }, 'touch', 'deviceScaleFactor'],
  options: { width, height, deviceScaleFactor: 3, touch: true },
  async run(page, ctx) {
    const checks = new Checks();
    await openPage(page);
    const ratio = await page.evaluate(() => [innerWidth, devicePixelRatio]);
    checks.equal(ratio, [width, 3], 'the screen the page got (CSS width, device pixel ratio)');
    const where = `${width} × ${height}`;
    checkLayout(checks, await page.evaluate(measure), where);
    await page.screenshot(ctx.artifact(`phone-${width}.png`));

    // A calculation by taps: the rate field, its text replaced by 20, then Recalculate.
    await tapOn(page, '#AppRate');
    checks.equal(await page.focused(), { role: 'textbox', name: CAPTIONS.AppRate }, 'the tapped field has the focus');
    await page.press('End');
    await page.press('Backspace');
    await page.type(await page.find('textbox', CAPTIONS.AppRate), '20');
    await tapOn(page, '#RecalcButton');
    // A tap's click may come a moment after the finger lifts.
    const end = Date.now() + 2000;
    let after = await state(page);
    while (after.results.appAmt !== '133' && Date.now() < end) {
      await sleep(50);
      after = await state(page);
    }
    checks.equal(after.fields.AppRate, '20', 'the rate field after tapping and typing');
    checks.equal(after.results, { appAmt: '133', AppAmount: '100', mlha: '1.3' }, 'the results after tapping Recalculate');
    checks.equal(after.line, 'You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha', 'the result line');
    // The longer results must still fit.
    checkLayout(checks, await page.evaluate(measure), `${where} after the calculation`);
    await finish(page, checks);
  },
}));

export default [
  ...phoneTests,
  {
    name: 'at 1,280 and at 862 px wide the window is the design, every control where it was; the Plan panel beside it or below',
    options: { width: 1280, height: 800 },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const layout = () => page.evaluate(() => {
        const form = document.getElementById('form2').getBoundingClientRect();
        const plan = document.getElementById('Panel3').getBoundingClientRect();
        const places = {};
        for (const el of document.querySelectorAll('#form2 [id], #form2 button, #form2 label')) {
          if (!el.checkVisibility() || el.closest('#Panel3')) continue;
          const r = el.getBoundingClientRect();
          const key = el.id || `${el.tagName} ${el.textContent.trim()} ${Object.keys(places).length}`;
          places[key] = [r.left - form.left, r.top - form.top, r.width, r.height].map((v) => Math.round(v * 100) / 100);
        }
        return {
          form: [form.width, form.height],
          plan: [plan.left - form.left, plan.top - form.top, plan.width, plan.height],
          scrolls: document.documentElement.scrollWidth > innerWidth,
          places,
        };
      });
      const wide = await layout();
      checks.equal(wide.form, [1262, 606], '#form2 at 1,280 px: the window and the Plan panel beside it');
      checks.equal(wide.plan, [862, 0, 400, 606], 'the Plan panel beside the window at 1,280 px');
      checks.equal(wide.scrolls, false, 'sideways scroll at 1,280 px');
      await page.setViewport(862, 800);
      await sleep(300);
      const exact = await layout();
      checks.equal(await page.evaluate(() => innerWidth), 862, 'the page is 862 px wide');
      checks.equal(exact.form, [862, 2 * 606], '#form2 at 862 px: the Plan panel below the window');
      checks.equal(exact.plan, [0, 606, 862, 606], 'the Plan panel below the window at 862 px');
      checks.equal(exact.scrolls, false, 'sideways scroll at 862 px');
      for (const [key, place] of Object.entries(wide.places)) {
        checks.equal(exact.places[key], place, `${key} at 862 px, as at 1,280 px (left, top, width, height)`);
      }
      checks.equal(Object.keys(exact.places).sort(), Object.keys(wide.places).sort(), 'the same visible elements');
      await finish(page, checks);
    },
  },
];
