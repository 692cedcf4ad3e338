// The two charts: their names and descriptions, and every way to change what
// they show (keys, their buttons, mouse drags), the full view, the view kept
// across a change of the window's size, and a backing store that matches the
// screen's pixels. The descriptions say the view's ranges, so the tests read
// the view from them.
import {
  CHARTS, Checks, START, awaitDialog, closeDialog, fill, finish, openPage, painted, prepareSite, recalculate, state,
} from './site.mjs';
import { sleep, waitFor } from '../driver/processes.mjs';

export const before = prepareSite;

const ZOOMED = / View zoomed to a radius of (-?[\d,]+) to (-?[\d,]+) mm and a depth of (-?[\d,]+) to (-?[\d,]+) mm\.$/;
const zoomedTo = (r0, r1, d0, d1) => ` View zoomed to a radius of ${r0} to ${r1} mm and a depth of ${d0} to ${d1} mm.`;

// The view a description tells: { radius: [min, max], depth: [min, max] }, or
// null for the full view.
function viewOf(description) {
  const m = ZOOMED.exec(description);
  if (!m) return null;
  const n = (s) => Number(s.replace(/,/g, ''));
  return { radius: [n(m[1]), n(m[2])], depth: [n(m[3]), n(m[4])] };
}

async function descriptions(page) {
  return (await state(page)).descriptions;
}

async function focusChart(page, index) {
  const chart = await page.find('img', CHARTS[index].name);
  await page.callOn(chart, '(el) => el.focus()', []);
  return chart;
}

// A fingerprint of what a canvas shows, to tell one drawing from another:
// its PNG (read without getImageData, which makes Chromium warn), and the
// number of distinct colours in a sample of its pixels, copied first to a
// canvas of the test's own made for reading.
async function painting(page, id) {
  await painted(page);
  return page.evaluate((i) => {
    const c = document.getElementById(i);
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d', { willReadFrequently: true });
    g.drawImage(c, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let k = 0; k < data.length; k += 64) colours.add((data[k] << 16) | (data[k + 1] << 8) | data[k + 2]);
    return { hash: c.toDataURL(), colours: colours.size };
  }, id);
}

// The canvas's backing store against its CSS size and the screen's pixel ratio.
function backingStore(page, id) {
  return page.evaluate((i) => {
    const c = document.getElementById(i);
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, ratio: devicePixelRatio };
  }, id);
}

function checkCrisp(checks, store, what) {
  checks.true(Math.abs(store.width - store.cssWidth * store.ratio) <= 1
    && Math.abs(store.height - store.cssHeight * store.ratio) <= 1,
  `${what}: backing store ${store.width}×${store.height} for ${store.cssWidth}×${store.cssHeight} CSS px at ratio ${store.ratio}`);
}

const WIDE = START.descriptions[0];
const NARROW = START.descriptions[1];
const TOP = ' Cut at the top edge of the chart.';

export default [
  {
    name: 'names, descriptions and English axis labels; keys zoom, scroll and restore the focused chart alone',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      for (const chart of CHARTS) {
        const found = await page.find('img', chart.name);
        checks.equal(await page.attribute(found, 'id'), chart.id, `${chart.name}: the canvas`);
      }
      checks.equal(await descriptions(page), START.descriptions, 'descriptions at start');
      await fill(page, 'AppRate', '20');
      await recalculate(page);
      checks.equal(await descriptions(page), [
        'Wetting front 767 mm to each side of the emitter and 944 mm deep.',
        'Wetting front 338 mm to each side of the emitter and 2,099 mm deep. Cut at the bottom edge of the chart.',
      ], 'descriptions after a hundred litres');
      await fill(page, 'AppRate', '2');
      await recalculate(page);

      // Keys on the wide chart: each step and the description it leaves.
      const before = await painting(page, 'Chart1');
      await focusChart(page, 0);
      const steps = [
        ['+', WIDE + TOP + zoomedTo(-500, 500, 250, 750)],
        ['ArrowRight', WIDE + TOP + zoomedTo(-400, 600, 250, 750)],
        ['ArrowDown', WIDE + TOP + zoomedTo(-400, 600, 300, 800)],
        ['ArrowUp', WIDE + TOP + zoomedTo(-400, 600, 250, 750)],
        ['ArrowLeft', WIDE + TOP + zoomedTo(-500, 500, 250, 750)],
        ['-', WIDE + zoomedTo('-1,000', '1,000', 0, '1,000')],
        ['0', WIDE],
        ['+', WIDE + TOP + zoomedTo(-500, 500, 250, 750)],
        ['Home', WIDE],
      ];
      for (const [key, wanted] of steps) {
        await page.press(key);
        const now = await descriptions(page);
        checks.equal(now, [wanted, NARROW], `after ${key} on the wide chart`);
      }
      checks.equal(await page.focused(), { role: 'img', name: 'Wide Pattern' }, 'the focus stays on the chart');
      await page.press('+');
      const zoomed = await painting(page, 'Chart1');
      checks.true(zoomed.hash !== before.hash, 'the wide chart is drawn again when zoomed');
      await page.press('0');
      checks.equal((await painting(page, 'Chart1')).hash, before.hash, 'the full view draws as at start');
      checks.true(before.colours >= 4, `the wide chart shows a drawing (${before.colours} colours sampled)`);

      await focusChart(page, 1);
      await page.press('+');
      checks.equal(await descriptions(page), [WIDE, NARROW + TOP + zoomedTo(-500, 500, 250, 750)], '+ on the narrow chart');
      await page.press('Home');
      checks.equal(await descriptions(page), START.descriptions, 'Home on the narrow chart');

      // The labels are painted text: what the canvases draw, in the page's font.
      const drawn = await recordLabels(page);
      checks.true(drawn.includes('1,000'), `labels in English: ${JSON.stringify(drawn)}`);
      checks.true(drawn.includes('Wide Pattern') && drawn.includes('Narrow Pattern'), 'the titles are drawn');
      checks.true(drawn.includes('Soil Depth (mm)') && drawn.includes('Radius (mm)'), 'the axis titles are drawn');
      await finish(page, checks);
    },
  },
  {
    name: 'the view buttons of each chart act on their chart',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      for (const [i, chart] of CHARTS.entries()) {
        const group = await page.find('group', `${chart.name} view`);
        const button = async (name) => page.find('button', name, { within: group });
        const others = (d) => d.filter((_, k) => k !== i);
        const plain = START.descriptions[i];
        // Zoomed twice the wide front passes the sides, the narrow one the bottom.
        const twice = i === 0 ? ' Cut at the top, left and right edges of the chart.' : ' Cut at the top and bottom edges of the chart.';
        const table = [
          ['Zoom in', plain + TOP + zoomedTo(-500, 500, 250, 750)],
          ['Zoom in', plain + twice + zoomedTo(-250, 250, 375, 625)],
          ['Zoom out', plain + TOP + zoomedTo(-500, 500, 250, 750)],
          ['Full view', plain],
        ];
        for (const [name, wanted] of table) {
          await page.click(await button(name));
          const now = await descriptions(page);
          checks.equal(now[i], wanted, `${chart.name}: after ${name}`);
          checks.equal(others(now), others(START.descriptions), `${chart.name}: the other chart after ${name}`);
        }
      }
      await finish(page, checks);
    },
  },
  {
    name: 'mouse: a left drag right and down zooms to it, another way restores, a right drag scrolls',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const box = await page.evaluate(() => {
        const r = document.getElementById('Chart1').getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      const at = (fx, fy) => [box.left + box.width * fx, box.top + box.height * fy];

      // Too short a drag changes nothing.
      await page.mouseDrag(...at(0.4, 0.4), ...at(0.4, 0.4).map((v) => v + 10));
      checks.equal(await descriptions(page), START.descriptions, 'a drag of 10 px');

      await page.mouseDrag(...at(0.3, 0.3), ...at(0.7, 0.6));
      const zoomed = (await descriptions(page))[0];
      const view = viewOf(zoomed);
      if (checks.true(view, `a left drag right and down: ${zoomed}`)) {
        checks.true(view.radius[0] > -1000 && view.radius[1] < 1000 && view.radius[0] < view.radius[1],
          `zoomed radius within the full range: ${view.radius}`);
        checks.true(view.depth[0] > 0 && view.depth[1] < 1000 && view.depth[0] < view.depth[1],
          `zoomed depth within the full range: ${view.depth}`);
      }
      checks.equal((await descriptions(page))[1], START.descriptions[1], 'the narrow chart after the wide one zoomed');

      await page.mouseDrag(...at(0.7, 0.7), ...at(0.3, 0.3));
      checks.equal(await descriptions(page), START.descriptions, 'a left drag up and left restores the full view');

      // A right drag: what lay under the pointer follows it, the spans stay.
      await page.mouseDrag(...at(0.4, 0.4), ...at(0.6, 0.5), { button: 'right' });
      const scrolled = viewOf((await descriptions(page))[0]);
      if (checks.true(scrolled, `a right drag scrolls: ${(await descriptions(page))[0]}`)) {
        checks.true(Math.abs(scrolled.radius[1] - scrolled.radius[0] - 2000) <= 2, `radius span kept: ${scrolled.radius}`);
        checks.true(Math.abs(scrolled.depth[1] - scrolled.depth[0] - 1000) <= 2, `depth span kept: ${scrolled.depth}`);
        checks.true(scrolled.radius[0] < -1000, `dragged right, the view moves left: ${scrolled.radius}`);
        checks.true(scrolled.depth[0] < 0, `dragged down, the view moves up: ${scrolled.depth}`);
      }
      checks.equal(await page.evaluate(() => document.querySelectorAll('[role="menu"], dialog[open]').length), 0,
        'no menu after a right drag');
      await page.mouseDrag(...at(0.6, 0.6), ...at(0.2, 0.2));
      checks.equal(await descriptions(page), START.descriptions, 'a left drag up and left restores after a scroll');
      await finish(page, checks);
    },
  },
  {
    name: 'the zoom survives a change of the window size; the canvas matches the screen pixels',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      checkCrisp(checks, await backingStore(page, 'Chart1'), 'at start');
      await focusChart(page, 1);
      await page.press('+');
      const zoomed = await descriptions(page);
      checks.equal(zoomed[1], NARROW + TOP + zoomedTo(-500, 500, 250, 750), 'zoomed');
      for (const [width, height] of [[1000, 700], [700, 900], [1280, 800]]) {
        await page.setViewport(width, height);
        await sleep(300);
        checks.equal(await descriptions(page), zoomed, `after the window became ${width}×${height}`);
        for (const chart of CHARTS) checkCrisp(checks, await backingStore(page, chart.id), `${chart.name} at ${width}×${height}`);
      }
      const after = await painting(page, 'Chart2');
      await page.press('Home');
      checks.true((await painting(page, 'Chart2')).hash !== after.hash, 'the chart was still drawn zoomed after the resizes');
      await finish(page, checks);
    },
  },
  {
    name: 'crisp on a screen with two device pixels per CSS pixel',
    needs: ['deviceScaleFactor'],
    options: { deviceScaleFactor: 2 },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      for (const chart of CHARTS) {
        const store = await backingStore(page, chart.id);
        checks.equal(store.ratio, 2, `${chart.name}: the pixel ratio`);
        checkCrisp(checks, store, chart.name);
      }
      await finish(page, checks);
    },
  },
  {
    name: 'axis labels group thousands as German does (de-DE)',
    options: { language: 'de-DE' },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      // The start-up message on '0.5', closed once it shows (its module
      // comes after ready).
      checks.true(await awaitDialog(page, { timeout: 5000 }), 'the start-up message');
      await closeDialog(page, 'Escape');
      const drawn = await recordLabels(page);
      checks.true(drawn.includes('1.000'), `labels in German: ${JSON.stringify(drawn)}`);
      checks.true(!drawn.includes('1,000'), 'no English grouping in German');
      await finish(page, checks);
    },
  },
];

// Zooms each chart in and back by its buttons, recording the texts drawn on
// canvases meanwhile, and their fonts.
async function recordLabels(page) {
  await page.evaluate(() => {
    const proto = CanvasRenderingContext2D.prototype;
    if (proto.__recorded) return;
    const original = proto.fillText;
    proto.__recorded = [];
    proto.fillText = function (text, ...rest) {
      proto.__recorded.push({ text: String(text), font: this.font });
      return original.call(this, text, ...rest);
    };
  });
  for (const chart of CHARTS) {
    const group = await page.find('group', `${chart.name} view`);
    await page.click(await page.find('button', 'Zoom in', { within: group }));
    await page.click(await page.find('button', 'Full view', { within: group }));
  }
  await waitFor(() => page.evaluate(() => CanvasRenderingContext2D.prototype.__recorded.length > 0),
    { timeout: 2000, what: 'the charts to be drawn again' });
  await painted(page);
  const recorded = await page.evaluate(() => CanvasRenderingContext2D.prototype.__recorded);
  const fonts = [...new Set(recorded.map((r) => r.font))];
  if (!fonts.every((f) => f.includes('Liberation Sans'))) throw new Error(`chart fonts: ${JSON.stringify(fonts)}`);
  return [...new Set(recorded.map((r) => r.text))];
}
