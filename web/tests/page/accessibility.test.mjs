// axe-core's audit against WCAG 2.2 A and AA: at start, with the message
// open, and with long, shortened values in the result line and a zoomed
// chart. The test hands axe's source to the page through the driver, as
// the page's own policy allows no script from elsewhere.
import { Checks, awaitDialog, axeSource, fill, finish, openPage, prepareSite, recalculate } from './site.mjs';

let axe;
export async function before(shared) {
  axe = axeSource(shared.root);
  return prepareSite(shared);
}

const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

async function audit(page, when, checks) {
  const source = `async (tags) => {
    if (!window.axe) {
      ${axe}
    }
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] });
    return result.violations.map((v) => ({
      id: v.id, impact: v.impact, help: v.help,
      nodes: v.nodes.slice(0, 5).map((n) => n.target.join(' ') + ': ' + n.failureSummary.replace(/\\s+/g, ' ')),
    }));
  }`;
  const violations = await page.call(source, [TAGS]);
  for (const v of violations) checks.fail(`${when}: ${v.id} (${v.impact}) ${v.help}\n      ${v.nodes.join('\n      ')}`);
}

export default [
  {
    name: 'no WCAG 2.2 A or AA violation at start, with a message open, with long values zoomed',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      await audit(page, 'at start', checks);
      await fill(page, 'AppRate', 'abc');
      await recalculate(page);
      checks.true(await awaitDialog(page, { timeout: 3000 }), 'the message opened');
      await audit(page, 'with the message open', checks);
      await page.press('Enter');
      await fill(page, 'AppRate', '123456789012345678');
      await fill(page, 'btwL', '1e-300');
      await recalculate(page);
      const chart = await page.find('img', 'Wide Pattern');
      await page.callOn(chart, '(el) => el.focus()', []);
      await page.press('+');
      await audit(page, 'with long values, zoomed', checks);
      await finish(page, checks);
    },
  },
];
