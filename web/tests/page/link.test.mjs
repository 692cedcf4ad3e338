// The calculation in the address: a link opens the page with exactly its
// inputs, in any region; the address follows each completed calculation,
// condition and box, replaced so that Back leaves the page; a link pasted
// into the open page opens it too; and a hostile link gets its message and
// nothing else. Share hands the link and a line of summary to the system's
// share sheet, or copies the link where there is none.
import { openEngine } from '../driver/index.mjs';
import { sleep, waitFor } from '../driver/processes.mjs';
import {
  Checks, awaitDialog, closeDialog, fill, finish, openPage, prepareSite, recalculate, siteBase, state,
} from './site.mjs';

let lateCore = null;

export async function before(ctx) {
  await prepareSite(ctx);
  lateCore = ctx.serve('build/web/site', {}, { delays: { 'soakmark.wasm': 3000 } });
}

const fragment = (page) => page.evaluate(() => location.hash.slice(1));
const planFields = (page) => page.evaluate(() => ({
  Depth: document.getElementById('Depth').value, CropUse: document.getElementById('CropUse').value,
  neighbours: document.getElementById('Neighbours').checked,
}));
const ready = (page) => page.evaluate(() => document.documentElement.classList.contains('ready'));
const TWENTY = { appAmt: '133', AppAmount: '100', mlha: '1.3' };
const linkOf = (rate, soil, neighbours, depth = '900') => `rate=${rate}&hours=5&laterals=1.5&emitters=0.5&depth=${depth}`
  + `&use=6&soil=${soil}&neighbours=${neighbours}`;

export default [
  {
    name: 'a link opens with exactly its inputs, condition and box; the address follows each change, replaced',
    async run(page) {
      const checks = new Checks();
      // An unknown name is ignored, a repeated one counts once.
      await openPage(page, 'colour=red&rate=20&depth=900&soil=dry&neighbours=yes&rate=9');
      const entries = await page.evaluate(() => history.length);
      let seen = await state(page);
      checks.equal(seen.fields.AppRate, '20', 'the rate from the link');
      checks.equal(seen.results, TWENTY, 'the results of the link');
      checks.equal(seen.radio, 'dry', 'the condition from the link');
      checks.equal(await planFields(page), { Depth: '900', CropUse: '6', neighbours: true }, "the Plan panel's controls");
      checks.true(/neighbouring emitters/.test(seen.descriptions[0]), `the neighbours described: ${seen.descriptions[0]}`);
      checks.equal(await fragment(page), linkOf(20, 'dry', 'yes'), 'the address, written whole');

      await page.click(await page.find('radio', 'very dry'));
      checks.equal(await fragment(page), linkOf(20, 'very-dry', 'yes'), 'the address after a condition');
      await page.click(await page.find('checkbox', 'Show neighbouring emitters'));
      checks.equal(await fragment(page), linkOf(20, 'very-dry', 'no'), 'the address after the box');
      await fill(page, 'AppRate', '4');
      await recalculate(page);
      checks.equal(await fragment(page), linkOf(4, 'very-dry', 'no'), 'the address after a calculation');
      // A calculation that fails leaves the address at the last one completed.
      await fill(page, 'AppRate', 'abc');
      await recalculate(page);
      checks.true(await awaitDialog(page) !== null, 'a message for abc');
      await closeDialog(page);
      checks.equal(await fragment(page), linkOf(4, 'very-dry', 'no'), 'the address after a failed calculation');
      checks.equal(await page.evaluate(() => history.length), entries, 'entries of history: the address was replaced');
      await finish(page, checks);
    },
  },
  {
    name: 'a link pasted into the open page opens it',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      await page.evaluate(() => { location.hash = '#rate=20&depth=900&soil=dry'; });
      await waitFor(async () => (await state(page)).fields.AppRate === '20', { timeout: 3000, what: 'the link to open' });
      const seen = await state(page);
      checks.equal(seen.results, TWENTY, 'the results of the link');
      checks.equal(seen.radio, 'dry', 'the condition from the link');
      checks.equal(await fragment(page), linkOf(20, 'dry', 'no'), 'the address, written whole');
      await finish(page, checks);
    },
  },
  {
    name: 'a link made in a German browser opens with the same figures in an English one',
    async run(page, ctx) {
      const checks = new Checks();
      const german = await openEngine(ctx.engine, { language: 'de-DE' });
      let made;
      let figures;
      try {
        // The design's texts are written with '.': a German window starts
        // from a link that has them in its own way.
        await openPage(german, 'rate=3&laterals=1.5&emitters=0.5');
        checks.equal((await state(german)).fields, { AppRate: '3', Duration: '5', onL: '0,5', btwL: '1,5' }, 'the fields in German');
        for (const [id, text] of [['onL', '0,25'], ['btwL', '1,25'], ['Duration', '2,5']]) await fill(german, id, text);
        await recalculate(german);
        made = await fragment(german);
        figures = await state(german);
        checks.equal(figures.line, 'You have applied: 24 mm or 8 litres/emitter or 0,24 Ml/ha', 'the German results');
      } finally {
        await german.close();
      }
      checks.equal(made, 'rate=3&hours=2.5&laterals=1.25&emitters=0.25&depth=600&use=6&soil=moist&neighbours=no', 'the link made');
      await openPage(page, made);
      const seen = await state(page);
      checks.equal(seen.fields, { AppRate: '3', Duration: '2.5', onL: '0.25', btwL: '1.25' }, 'the fields in English');
      checks.equal(seen.line, 'You have applied: 24 mm or 8 litres/emitter or 0.24 Ml/ha', 'the same figures in English');
      await finish(page, checks);
    },
  },
  ...[
    { what: 'markup', link: 'rate=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E', message: "'<img src=x onerror=alert(1)>' is not a valid floating point value." },
    { what: 'NaN', link: 'hours=NaN', message: "'NaN' is not a valid floating point value." },
    { what: 'an empty text', link: 'laterals=~', message: "'' is not a valid floating point value." },
    { what: "another region's comma", link: 'emitters=0%2C5', message: "'0,5' is not a valid floating point value." },
  ].map(({ what, link, message }) => ({
    name: `a link with ${what} gets the message a typed text gets, and nothing else`,
    async run(page) {
      const checks = new Checks();
      await openPage(page, link);
      const shown = await awaitDialog(page);
      checks.equal(shown?.text, message, 'the message');
      checks.equal(await page.evaluate(() => document.querySelectorAll('#form2 img, #form2 script').length), 0, 'elements made from the link');
      await closeDialog(page);
      // The address keeps the link until a calculation completes.
      checks.equal(await fragment(page), link, 'the address');
      await fill(page, 'AppRate', '20');
      for (const [id, text] of [['Duration', '5'], ['btwL', '1.5'], ['onL', '0.5']]) await fill(page, id, text);
      await recalculate(page);
      checks.equal((await state(page)).results, TWENTY, 'the window still calculates');
      await finish(page, checks);
    },
  })),
  {
    // (a million digits: Firefox takes no address longer than 1 MiB)
    name: "a megabyte in a link's crop water use: its message in the panel, the rest goes on",
    async run(page) {
      const checks = new Checks();
      const started = Date.now();
      await openPage(page, `rate=20&use=${'7'.repeat(1_000_000)}`);
      checks.true(Date.now() - started < 10000, `the page ready in ${Date.now() - started} ms`);
      checks.equal((await state(page)).results, TWENTY, 'the results');
      checks.equal(await page.evaluate(() => document.getElementById('UseMessage').textContent.trim()),
                   'The crop water use must be a number of 0 or above.', 'the panel says');
      await finish(page, checks);
    },
  },
  {
    name: "until the core has answered for a link, none of the default inputs' figures show",
    async run(page) {
      const checks = new Checks();
      await page.goto(`${await lateCore}#rate=20`);
      checks.true(!(await ready(page)), 'the core is still loading');
      const hidden = () => page.evaluate(() => ['appAmt', 'AppAmount', 'mlha', 'PlanFrontWide', 'PlanScheduleNarrow']
        .map((id) => getComputedStyle(document.getElementById(id)).visibility));
      // The markup's pictures of the charts show the default fronts.
      const pictures = () => page.evaluate(() => ['Chart1_Picture', 'Chart2_Picture']
        .map((id) => { const e = document.getElementById(id); return e && getComputedStyle(e).visibility; }));
      checks.equal(await hidden(), ['hidden', 'hidden', 'hidden', 'hidden', 'hidden'], 'the figures while loading');
      checks.equal(await pictures(), ['hidden', 'hidden'], "the charts' pictures while loading");
      await waitFor(() => ready(page), { timeout: 20000, what: 'the page to start (ready)' });
      checks.equal(await hidden(), ['visible', 'visible', 'visible', 'visible', 'visible'], 'the figures once ready');
      checks.equal(await pictures(), [null, null], "the charts' pictures once ready (the canvases painted)");
      checks.equal((await state(page)).results, TWENTY, "the link's results");
      checks.done();
    },
  },
  ...[
    { sheet: true, what: "the system's share sheet gets the link and its summary" },
    { sheet: false, what: 'without a share sheet the link is copied, and the panel and the live region say so' },
  ].map(({ sheet, what }) => ({
    name: `Share: ${what}`,
    async run(page) {
      const checks = new Checks();
      await openPage(page, 'rate=20&soil=dry');
      // The browser's own share sheet stands in for the system's: it keeps
      // what it was given; or there is none.
      await page.evaluate((withSheet) => {
        const share = withSheet ? (data) => { window.shared = { ...data }; return Promise.resolve(); } : undefined;
        Object.defineProperty(navigator, 'share', { value: share, configurable: true });
        Object.defineProperty(navigator, 'canShare', { value: withSheet ? () => true : undefined, configurable: true });
      }, sheet);
      const button = await page.find('button', 'Share');
      await page.callOn(button, '(el) => el.focus()', []);
      await page.press('Enter');
      const link = `${await siteBase()}#${linkOf(20, 'dry', 'no', '600')}`;
      if (sheet) {
        await waitFor(() => page.evaluate(() => window.shared !== undefined), { timeout: 2000, what: 'the share sheet' });
        checks.equal(await page.evaluate(() => window.shared), {
          title: 'Soakmark', url: link,
          text: 'Soakmark: 20 l/h for 5 h, emitters 0.5 m on laterals 1.5 m, dry: 133 mm; '
            + 'wide every 8 days for 1 h 48 min; narrow every day for 14 min.',
        }, 'what the share sheet got');
        checks.equal(await page.evaluate(() => document.getElementById('ShareStatus').hidden), true, 'the panel says nothing');
      } else {
        await waitFor(() => page.evaluate(() => !document.getElementById('ShareStatus').hidden), { timeout: 2000, what: 'the panel to say' });
        const said = await page.evaluate(() => document.getElementById('ShareStatus').textContent);
        const clipboard = await page.evaluate(() => navigator.clipboard.readText()).catch(() => null);
        if (said === 'Link copied.') {
          if (clipboard !== null) checks.equal(clipboard, link, 'the link copied');
        } else {
          checks.equal(said, 'The link could not be copied.', 'the panel says');
        }
        await waitFor(() => page.evaluate(() => document.getElementById('Announcements').textContent.trim() !== ''),
                      { timeout: 2000, what: 'the live region' });
        checks.equal(await page.evaluate(() => document.getElementById('Announcements').textContent.trim()), said, 'the live region says');
        // The next calculation clears what was said of the one before.
        await page.click(await page.find('radio', 'moist'));
        checks.equal(await page.evaluate(() => document.getElementById('ShareStatus').hidden), true, 'after a change');
      }
      await finish(page, checks);
    },
  })),
  {
    name: 'a browser that refuses a storm of address changes gets the latest a moment later',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      // Spends the browser's allowance (WebKit: 100 in 10 s; others may not limit).
      const refused = await page.evaluate(() => {
        try {
          for (let n = 0; n < 200; n++) history.replaceState(history.state, '', location.hash);
          return false;
        } catch {
          return true;
        }
      });
      await page.click(await page.find('radio', 'dry'));
      checks.equal((await state(page)).radio, 'dry', 'the condition chosen');
      await waitFor(async () => (await fragment(page)).includes('soil=dry'), { timeout: 15000, what: 'the address to follow' });
      if (refused) console.log(`  ${page.engine} refused the storm of address changes; the page wrote the address later`);
      checks.equal(await page.pageErrors(), [], 'page errors');
      checks.done();
    },
  },
];
