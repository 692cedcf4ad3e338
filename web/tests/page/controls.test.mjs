// No control shows what the core does not hold. The window in the markup can
// be used before the core has taken it over: a condition chosen, the
// neighbours' box ticked, a text typed and Recalculate pressed meanwhile are
// all taken into account once it has. A browser that restores the controls
// on a reload starts the core from what they show.
import { waitFor } from '../driver/processes.mjs';
import { Checks, fill, openPage, prepareSite, recalculate, state } from './site.mjs';

let lateCore = null;
let lateScript = null;

export async function before(ctx) {
  await prepareSite(ctx);
  // As on a slow phone's network: the core three seconds late, the page's
  // own script running meanwhile; or the core's loader late, so that no
  // module of the page has run yet.
  lateCore = ctx.serve('build/web/site', {}, { delays: { 'soakmark.wasm': 3000 } });
  lateScript = ctx.serve('build/web/site', {}, { delays: { 'soakmark.js': 6000 } });
}

const ready = (page) => page.evaluate(() => document.documentElement.classList.contains('ready'));

// What the charts, the Plan panel and the controls say once the core runs.
function said(page) {
  return page.evaluate(() => {
    const norm = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
    const front = document.getElementById('PlanFrontNarrow');
    return {
      neighboursTicked: document.getElementById('Neighbours').checked,
      narrowFront: norm(front?.title || front?.textContent),
      announced: norm(document.getElementById('Announcements').textContent),
    };
  });
}

// Dry, at the start-up's ten litres: the narrow front 682 mm deep.
const DRY_FRONT = '682 mm: 82 mm past 600 mm';

function checkDryWithNeighbours(checks, seen, what) {
  checks.equal(seen.radio, 'dry', `${what}: the condition chosen`);
  checks.equal(seen.neighboursTicked, true, `${what}: the neighbours' box`);
  checks.equal(seen.narrowFront, DRY_FRONT, `${what}: the Plan panel's narrow front`);
  seen.descriptions.forEach((d, i) => {
    checks.true(/neighbouring emitters .* apart/.test(d), `${what}: chart ${i + 1} describes the neighbours: ${d}`);
  });
}

export default [
  ...[
    { late: 'the core', site: () => lateCore, open: (page, url) => page.goto(url) },
    { late: "the page's script", needs: ['early'], site: () => lateScript,
      open: (page, url) => page.gotoEarly(url, '#RecalcButton') },
  ].map(({ late, needs, site, open }) => ({
    name: `what is chosen, ticked, typed and pressed while ${late} loads counts once it runs`,
    needs,
    async run(page) {
      const checks = new Checks();
      await open(page, await site());
      checks.true(!(await ready(page)), 'the core is still loading when the window can be used');
      await page.click(await page.find('radio', 'dry'));
      await page.click(await page.find('checkbox', 'Show neighbouring emitters'));
      await fill(page, 'AppRate', '20');
      await recalculate(page);
      checks.true(!(await ready(page)), 'all of it done before the core ran');
      await waitFor(() => ready(page), { timeout: 20000, what: 'the page to start (ready)' });
      await waitFor(async () => (await said(page)).announced !== '', { timeout: 3000, what: 'the answer to Recalculate' });
      const seen = { ...(await state(page)), ...(await said(page)) };
      checks.equal(seen.results, { appAmt: '133', AppAmount: '100', mlha: '1.3' }, 'the typed rate calculated');
      checks.equal(seen.radio, 'dry', 'the condition chosen');
      checks.equal(seen.neighboursTicked, true, "the neighbours' box");
      checks.true(seen.announced.startsWith('You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha.'),
                  `the Recalculate pressed while loading answered: ${seen.announced}`);
      seen.descriptions.forEach((d, i) => {
        checks.true(/neighbouring emitters .* apart/.test(d), `chart ${i + 1} describes the neighbours: ${d}`);
      });
      checks.done();
    },
  })),
  {
    name: 'a reload that restores the controls shows what the charts and the Plan panel say',
    needs: ['reload'],
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      await page.click(await page.find('radio', 'dry'));
      await page.click(await page.find('checkbox', 'Show neighbouring emitters'));
      checkDryWithNeighbours(checks, { ...(await state(page)), ...(await said(page)) }, 'before the reload');
      await page.reload();
      await waitFor(() => ready(page), { timeout: 20000, what: 'the page to start again (ready)' });
      const seen = { ...(await state(page)), ...(await said(page)) };
      // Firefox restores the controls; another browser may not. What they
      // show is what the core holds either way.
      if (page.engine === 'firefox') checks.equal(seen.radio, 'dry', 'Firefox restored the condition');
      if (seen.radio === 'dry' || seen.neighboursTicked) {
        checkDryWithNeighbours(checks, seen, 'after the reload');
      } else {
        checks.equal(seen.narrowFront, '747 mm: 147 mm past 600 mm', 'after the reload, moist');
        seen.descriptions.forEach((d, i) => checks.true(!/neighbouring/.test(d), `chart ${i + 1}: ${d}`));
      }
      checks.done();
    },
  },
];
