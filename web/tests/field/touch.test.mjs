// Fingers on the charts, in Chromium (touch through the DevTools protocol):
// one finger follows the left-drag rules, two fingers scroll the view, a
// pinch zooms about its centre, the page itself does not move while a finger
// works in a chart but scrolls under a finger anywhere else, and the view
// buttons answer taps.
import { Checks, START, prepareSite, siteBase } from '../page/site.mjs';
import { line, openChromium, sleep, tap, touchPath, waitReady } from './chromium.mjs';
import { waitFor } from '../driver/processes.mjs';

export const before = prepareSite;

const FULL = START.descriptions[0];
const ZOOMED = / View zoomed to a radius of (-?[\d,]+) to (-?[\d,]+) mm and a depth of (-?[\d,]+) to (-?[\d,]+) mm\.$/;

// The view a description tells: { radius: [min, max], depth: [min, max] }, or
// null for the full view.
function viewOf(description) {
  const m = ZOOMED.exec(description);
  if (!m) return null;
  const n = (s) => Number(s.replace(/,/g, ''));
  return { radius: [n(m[1]), n(m[2])], depth: [n(m[3]), n(m[4])] };
}

const span = (range) => range[1] - range[0];
const middle = (range) => (range[0] + range[1]) / 2;

// The wide chart brought to the middle of the screen: its box and what it says.
async function chart(page) {
  return page.evaluate(async () => {
    const canvas = document.getElementById('Chart1');
    if (canvas.getBoundingClientRect().bottom > innerHeight || canvas.getBoundingClientRect().top < 0) {
      canvas.scrollIntoView({ block: 'center' });
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    }
    const r = canvas.getBoundingClientRect();
    return {
      left: r.left, top: r.top, width: r.width, height: r.height, scrollY,
      description: document.getElementById('Chart1_Description').textContent,
    };
  });
}

// A point of the chart at fractions of its width and height.
const at = (box, fx, fy) => ({ x: box.left + box.width * fx, y: box.top + box.height * fy });

const readDescription = (page) => page.evaluate(() => document.getElementById('Chart1_Description').textContent);

async function description(page) {
  await sleep(50);
  return readDescription(page);
}

const LAYOUTS = [
  { name: 'a phone 390 × 844', width: 390, height: 844, deviceScaleFactor: 3, mobile: true, scrolls: true },
  { name: 'a touch screen at 1,280 × 800', width: 1280, height: 800, deviceScaleFactor: 1, mobile: false, scrolls: false },
];

function gestureTest(layout) {
  return {
    name: `${layout.name}: one finger zooms and restores, two fingers scroll, a pinch zooms about its centre, the page stays put`,
    needs: ['touch'],
    async run(_, ctx) {
      if (ctx.engine !== 'chromium') ctx.skip('touch gestures of two fingers are sent through the Chrome DevTools Protocol');
      const checks = new Checks();
      const browser = await openChromium({ ...layout, touch: true });
      try {
        const { page, cdp } = browser;
        await page.goto(await siteBase());
        await waitReady(page);
        const box = await chart(page);
        checks.equal(box.description, FULL, 'the description at start');
        const still = (what) => page.evaluate(() => scrollY).then((y) => checks.equal(y, box.scrollY, `the page's scroll after ${what}`));

        // One finger, by the left-drag rules: more than 16 px both ways right
        // and down zooms to the rectangle; more than 16 px both ways in any
        // other direction restores the full view; less in either way does
        // nothing. Each row is a drag between two points (fractions of the
        // chart) and the view after it: zoomed (a new one), full, or the same.
        const px = (n) => n / box.width;
        const py = (n) => n / box.height;
        const oneFinger = [
          ['right and down', [0.4, 0.3], [0.7, 0.6], 'zoomed'],
          ['up and left', [0.7, 0.6], [0.4, 0.3], 'full'],
          ['right and down again', [0.3, 0.2], [0.6, 0.5], 'zoomed'],
          ['straight up', [0.5, 0.6], [0.5, 0.3], 'same'],
          ['right and down by 10 px', [0.4, 0.3], [0.4 + px(10), 0.3 + py(10)], 'same'],
          ['right by 60 px and down by 16 px', [0.4, 0.3], [0.4 + px(60), 0.3 + py(16)], 'same'],
          ['right and up', [0.4, 0.6], [0.6, 0.4], 'full'],
          ['right and down, ending outside the chart', [0.5, 0.4], [1.3, 1.2], 'zoomed'],
          ['left and down', [0.6, 0.3], [0.3, 0.6], 'full'],
          ['right and down by 17 px', [0.4, 0.3], [0.4 + px(17), 0.3 + py(17)], 'zoomed'],
          ['up and left, ending outside the chart', [0.3, 0.3], [-0.2, -0.2], 'full'],
        ];
        let last = FULL;
        for (const [what, from, to, wanted] of oneFinger) {
          await touchPath(cdp, [line(at(box, ...from), at(box, ...to))]);
          const now = await description(page);
          if (wanted === 'full') checks.equal(now, FULL, `one finger ${what}: the full view`);
          else if (wanted === 'same') checks.equal(now, last, `one finger ${what}: the view as it was`);
          else checks.true(viewOf(now) !== null && now !== last, `one finger ${what}: a new zoomed view, but the description says ${JSON.stringify(now)}`);
          await still(`one finger ${what}`);
          last = now;
        }
        const restore = async () => {
          await touchPath(cdp, [line(at(box, 0.3 + px(50), 0.3 + py(50)), at(box, 0.3, 0.3))]);
          checks.equal(await description(page), FULL, 'one finger 50 px up and left restores the full view');
        };
        const zoomedTo = async (from, to) => {
          await touchPath(cdp, [line(at(box, ...from), at(box, ...to))]);
          return viewOf(await description(page));
        };

        // Two fingers moving together, right and down: the drawing follows
        // them, so the view's ranges fall by the same amounts and keep their sizes.
        const start = await zoomedTo([0.3, 0.3], [0.7, 0.6]);
        const shift = { x: 0.1, y: 0.08 };
        await touchPath(cdp, [
          line(at(box, 0.4, 0.4), at(box, 0.4 + shift.x, 0.4 + shift.y)),
          line(at(box, 0.6, 0.4), at(box, 0.6 + shift.x, 0.4 + shift.y)),
        ]);
        const scrolled = viewOf(await description(page));
        if (checks.true(start && scrolled, `two fingers: a zoomed view before and after (${JSON.stringify([start, scrolled])})`)) {
          checks.true(scrolled.radius[0] < start.radius[0] && scrolled.depth[0] < start.depth[0],
            `two fingers right and down move the view left and up: ${JSON.stringify(start)} → ${JSON.stringify(scrolled)}`);
          checks.true(Math.abs(span(scrolled.radius) - span(start.radius)) <= 2 && Math.abs(span(scrolled.depth) - span(start.depth)) <= 2,
            `two fingers keep the view's size: ${JSON.stringify(start)} → ${JSON.stringify(scrolled)}`);
          // Back the same way: where it was.
          await touchPath(cdp, [
            line(at(box, 0.4 + shift.x, 0.4 + shift.y), at(box, 0.4, 0.4)),
            line(at(box, 0.6 + shift.x, 0.4 + shift.y), at(box, 0.6, 0.4)),
          ]);
          const back = viewOf(await description(page));
          checks.true(back && ['radius', 'depth'].every((k) => back[k].every((v, i) => Math.abs(v - start[k][i]) <= 3)),
            `two fingers back the same way return the view: ${JSON.stringify(start)} → ${JSON.stringify(back)}`);
        }
        await still('two fingers');

        // A pinch about a point: the point of the drawing under the fingers'
        // centre stays there. It is found the other way too, as the middle
        // of a one-finger zoom to a small square around the same point. The
        // depth is exact; across, the plot's left edge moves a little as the
        // depth labels get shorter when zoomed, and the drawing with it.
        const full = { radius: [-1000, 1000], depth: [0, 1000] };
        const tolerance = { radius: 0.05, depth: 0.01 };
        for (const centre of [[0.45, 0.4], [0.6, 0.55]]) {
          await restore();
          const d = px(16);
          const around = await zoomedTo([centre[0] - d, centre[1] - d * box.width / box.height],
            [centre[0] + d, centre[1] + d * box.width / box.height]);
          await restore();
          const spread = (k) => [at(box, centre[0] - k, centre[1] - k), at(box, centre[0] + k, centre[1] + k)];
          const [a0, b0] = spread(0.05);
          const [a1, b1] = spread(0.15);
          await touchPath(cdp, [line(a0, a1, 12), line(b0, b1, 12)]);
          const pinched = viewOf(await description(page));
          await still(`a pinch at ${centre}`);
          if (!checks.true(pinched && around, `a pinch zooms: ${JSON.stringify([pinched, around])}`)) continue;
          const factor = span(pinched.radius) / span(full.radius);
          checks.true(Math.abs(factor - 1 / 3) < 0.02, `fingers spread threefold make the ranges a third: ${JSON.stringify(pinched)}`);
          checks.true(Math.abs(span(pinched.depth) / span(full.depth) - factor) < 0.01,
            `a pinch shrinks both ranges alike: ${JSON.stringify(pinched)}`);
          // The zoom's fixed point on each axis, against the point under the fingers.
          for (const k of ['radius', 'depth']) {
            const fixed = (pinched[k][0] - factor * full[k][0]) / (1 - factor);
            const expected = middle(around[k]);
            checks.true(Math.abs(fixed - expected) <= tolerance[k] * span(full[k]),
              `a pinch at ${centre} keeps ${k} ${Math.round(expected)} mm under the fingers (kept ${Math.round(fixed)} mm)`);
          }
          // Fingers closing the same way undo it.
          await touchPath(cdp, [line(a1, a0, 12), line(b1, b0, 12)]);
          const closed = viewOf(await description(page));
          checks.true(closed && Math.abs(span(closed.radius) - 2000) <= 20,
            `a pinch closing threefold returns to the full size: ${JSON.stringify(closed)}`);
        }

        // Taps on the view buttons of the wide chart.
        await restore();
        const tapButton = async (name) => {
          const c = await page.evaluate(async (n) => {
            const button = [...document.querySelectorAll('[aria-label="Wide Pattern view"] button')].find((b) => b.textContent === n);
            if (button.getBoundingClientRect().bottom > innerHeight) {
              button.scrollIntoView({ block: 'center' });
              await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
            }
            const r = button.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
          }, name);
          // Apart from the last touch by more than a double tap's time.
          await sleep(400);
          const before = await description(page);
          await tap(cdp, c.x, c.y);
          // Each tap changes the view: its description, once the page has
          // had the tap (a busy machine may take a while to deliver it).
          await waitFor(async () => (await readDescription(page)) !== before,
                        { timeout: 3000, what: `the tap on ${name}` }).catch(() => {});
          return readDescription(page);
        };
        const taps = [
          ['Zoom in', { radius: [-500, 500], depth: [250, 750] }],
          ['Zoom in', { radius: [-250, 250], depth: [375, 625] }],
          ['Zoom out', { radius: [-500, 500], depth: [250, 750] }],
          ['Full view', null],
        ];
        for (const [name, wanted] of taps) {
          const now = await tapButton(name);
          if (wanted === null) checks.equal(now, FULL, `a tap on ${name}`);
          else checks.equal(viewOf(now), wanted, `a tap on ${name}`);
        }

        if (layout.scrolls) {
          // A finger elsewhere scrolls the page: on the inputs' panel, upwards.
          await page.evaluate(() => window.scrollTo(0, 0));
          await sleep(100);
          await touchPath(cdp, [line({ x: layout.width / 2, y: 500 }, { x: layout.width / 2, y: 200 }, 15)], { stepMs: 16 });
          await sleep(300);
          const y = await page.evaluate(() => scrollY);
          checks.true(y >= 150, `a finger moving up 300 px outside the charts scrolls the page (scrollY ${y})`);
        }
        checks.equal(browser.problems, [], 'console errors, warnings and page errors');
      } finally {
        await browser.close();
      }
      checks.done();
    },
  };
}

export default LAYOUTS.map(gestureTest);
