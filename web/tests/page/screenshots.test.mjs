// Pictures of the page in each engine, for a person to look at:
// build/web/test-artifacts/<engine>-<name>.png. The tests only make them
// (and check that the page stayed quiet); the looking is done by eye. The
// one-column layout is pictured by its own tests (design.test.mjs).
import { Checks, awaitDialog, fill, finish, openPage, prepareSite, recalculate } from './site.mjs';
import { sleep } from '../driver/processes.mjs';

export const before = prepareSite;

export default [
  {
    name: 'the page at 1,280 × 800: at start, with a message, zoomed, with long values',
    options: { width: 1280, height: 800, language: 'en-US' },
    async run(page, ctx) {
      const checks = new Checks();
      await openPage(page);
      await page.screenshot(ctx.artifact('page-1280x800.png'));

      await fill(page, 'AppRate', '<b>abc</b>');
      await recalculate(page);
      await awaitDialog(page, { timeout: 3000 });
      await page.screenshot(ctx.artifact('page-message.png'));
      await page.press('Enter');
      await sleep(100);

      // Long values: a huge rate and a tiny spacing, then a zoomed, scrolled wide chart.
      await fill(page, 'AppRate', '123456789012345678');
      await fill(page, 'btwL', '1e-300');
      await recalculate(page);
      await awaitDialog(page, { timeout: 500 }).then((d) => d && page.press('Enter'));
      const chart = await page.find('img', 'Wide Pattern');
      await page.callOn(chart, '(el) => el.focus()', []);
      for (const key of ['+', '+', 'ArrowRight', 'ArrowDown']) await page.press(key);
      await sleep(100);
      await page.screenshot(ctx.artifact('page-long-values-zoomed.png'));
      await finish(page, checks);
    },
  },
];
