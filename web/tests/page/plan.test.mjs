// The Plan panel: the planner's answers for both patterns at start-up, read
// by role and name; a depth that cannot be read told in the panel itself,
// the calculation going on; the schedule's answers and the use's message; the neighbours' outlines on the charts and in
// their descriptions; Tab reaching the panel after the window.
import {
  CHARTS, Checks, START, fill, finish, openPage, painted, prepareSite, recalculate, state,
} from './site.mjs';

export const before = prepareSite;

// Each row of a pattern: the value it shows, whole, and how it is described.
function rows(page) {
  return page.evaluate(() => {
    const norm = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
    const out = {};
    for (const value of document.querySelectorAll('#Panel3 .plan-value')) {
      const description = document.getElementById(value.getAttribute('aria-describedby'));
      out[value.id] = { value: norm(value.title || value.textContent), description: norm(description?.textContent) };
    }
    const shown = (id) => {
      const message = document.getElementById(id);
      return message.hidden ? null : norm(message.textContent);
    };
    return { rows: out, message: shown('DepthMessage'), useMessage: shown('UseMessage') };
  });
}

// The start-up inputs, moist: the figures a grower reads first.
const START_PLAN = {
  PlanFrontWide: ['423 mm: 177 mm short of 600 mm', "Wide pattern: how deep this run's front reaches, against 600 mm"],
  PlanFrontNarrow: ['747 mm: 147 mm past 600 mm', "Narrow pattern: how deep this run's front reaches, against 600 mm"],
  PlanToDepthWide: ['13 h 38 min', 'Wide pattern: run time until the front reaches 600 mm'],
  PlanToDepthNarrow: ['3 h 04 min', 'Narrow pattern: run time until the front reaches 600 mm'],
  PlanJoinAlongWide: ['1 h 26 min', 'Wide pattern: run time until the fronts of neighbouring emitters on a lateral meet'],
  PlanJoinAlongNarrow: ['11 h 32 min',
    'Narrow pattern: run time until the fronts of neighbouring emitters on a lateral meet'],
  PlanJoinAcrossWide: ['46 h 30 min', 'Wide pattern: run time until the fronts of neighbouring laterals meet'],
  PlanJoinAcrossNarrow: ['2,439 h 04 min', 'Narrow pattern: run time until the fronts of neighbouring laterals meet'],
  PlanWetsWide: ['45 %', 'Wide pattern: share of the ground this run wets'],
  PlanWetsNarrow: ['19 %', 'Narrow pattern: share of the ground this run wets'],
  PlanWettedGroundWide: ['a strip 742 mm wide along the lateral',
    'Wide pattern: shape and size of the ground this run wets'],
  PlanWettedGroundNarrow: ['separate bulbs 421 mm across', 'Narrow pattern: shape and size of the ground this run wets'],
  PlanWettedDepthWide: ['29 mm', 'Wide pattern: water the wetted ground receives from this run'],
  PlanWettedDepthNarrow: ['72 mm', 'Narrow pattern: water the wetted ground receives from this run'],
  PlanDayUse: ['2 h 15 min', "run time to give one day of the crop's water use"],
  PlanScheduleWide: ['every 6 days for 13 h 30 min',
    "Wide pattern: how often and how long to run for the crop's water use, every run's front at or above 600 mm"],
  PlanScheduleNarrow: ['every day for 2 h 15 min',
    "Narrow pattern: how often and how long to run for the crop's water use, every run's front at or above 600 mm"],
};

export default [
  {
    name: 'the planner answers for both patterns at start-up, each value described by what it answers',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const region = await page.find('region', 'Plan');
      checks.true(region !== null, 'the Plan panel is a region named Plan');
      for (const heading of ['Plan', 'Wide pattern', 'Narrow pattern']) {
        checks.true(await page.find('heading', heading) !== null, `the heading ${heading}`);
      }
      const depth = await page.find('textbox', 'Depth to wet (mm)');
      checks.equal(await page.callOn(depth, '(el) => el.value', []), '600', 'the depth to wet at start');
      const use = await page.find('textbox', 'Crop water use (mm/day)');
      checks.equal(await page.callOn(use, '(el) => el.value', []), '6', 'the crop water use at start');
      const box = await page.find('checkbox', 'Show neighbouring emitters');
      checks.equal(await page.callOn(box, '(el) => el.checked', []), false, 'the neighbours are off at start');
      const seen = await rows(page);
      for (const [id, [value, description]] of Object.entries(START_PLAN)) {
        checks.equal(seen.rows[id], { value, description }, id);
      }
      checks.equal(seen.message, null, 'no message at start');
      checks.equal(seen.useMessage, null, 'no message of the use at start');
      await finish(page, checks);
    },
  },
  {
    name: 'the schedule: a use that cannot be read is told in the panel, no use, and emitters that cannot keep up',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const use = await page.find('textbox', 'Crop water use (mm/day)');
      const typeUse = async (text) => {
        await page.callOn(use, '(el) => { el.focus(); el.value = ""; }', []);
        await page.type(use, text);
      };
      await typeUse('-1');
      await fill(page, 'AppRate', '20');
      await recalculate(page);
      checks.equal((await state(page)).results, { appAmt: '133', AppAmount: '100', mlha: '1.3' },
        'the results go on');
      let seen = await rows(page);
      checks.equal(seen.useMessage, 'The crop water use must be a number of 0 or above.', 'the message in the panel');
      checks.equal(seen.message, null, 'the depth reads');
      checks.equal(seen.rows.PlanScheduleNarrow.value, 'needs a crop water use of 0 or above', 'the schedule says why');
      checks.equal(seen.rows.PlanDayUse.value, 'needs a crop water use of 0 or above', 'and one day\'s use');
      await typeUse('0');
      await recalculate(page);
      seen = await rows(page);
      checks.equal(seen.useMessage, null, 'the message goes with a use that reads');
      checks.equal([seen.rows.PlanDayUse.value, seen.rows.PlanScheduleWide.value],
        ['no use: no schedule', 'no use: no schedule'], 'no use');
      await typeUse('9');
      await fill(page, 'AppRate', '1');
      await fill(page, 'onL', '1.2');
      await fill(page, 'btwL', '3');
      await recalculate(page);
      seen = await rows(page);
      checks.equal([seen.rows.PlanDayUse.value, seen.rows.PlanScheduleWide.value],
        ['32 h 24 min', "cannot keep up: a day's use takes 32 h 24 min"], 'a day\'s use takes over a day');
      await finish(page, checks);
    },
  },
  {
    name: 'a depth that cannot be read is told in the panel; the calculation goes on; a new depth answers',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const depth = await page.find('textbox', 'Depth to wet (mm)');
      await page.callOn(depth, '(el) => { el.focus(); el.value = ""; }', []);
      await page.type(depth, 'abc');
      await fill(page, 'AppRate', '20');
      await recalculate(page);
      const now = await state(page);
      checks.equal(now.results, { appAmt: '133', AppAmount: '100', mlha: '1.3' }, 'the results follow the rate');
      checks.equal(await page.evaluate(() => document.querySelector('dialog[open]') === null), true,
        'no message box for the depth');
      let seen = await rows(page);
      checks.equal(seen.message, 'The depth to wet must be a number above 0.', 'the message in the panel');
      checks.equal(seen.rows.PlanToDepthWide.value, 'needs a depth to wet above 0', 'run time without a depth');
      await page.callOn(depth, '(el) => { el.focus(); el.value = ""; }', []);
      await page.type(depth, '1000');
      await fill(page, 'AppRate', '2');
      await recalculate(page);
      seen = await rows(page);
      checks.equal(seen.message, null, 'the message goes with a depth that reads');
      checks.equal(seen.rows.PlanFrontNarrow.value, '747 mm: 253 mm short of 1,000 mm', 'against 1,000 mm');
      await finish(page, checks);
    },
  },
  {
    name: 'a megabyte of digits pasted into the crop water use: its message in the panel within 2 s, the rest goes on',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const use = await page.find('textbox', 'Crop water use (mm/day)');
      await page.callOn(use, '(el) => { el.focus(); el.value = ""; }', []);
      await page.paste(use, '7'.repeat(1_000_000));
      const started = Date.now();
      await recalculate(page);
      const seen = await rows(page);
      const ms = Date.now() - started;
      checks.true(ms <= 2000, `answered within 2 s (${ms} ms)`);
      checks.equal(seen.useMessage, 'The crop water use must be a number of 0 or above.', 'the message in the panel');
      checks.equal(seen.rows.PlanScheduleWide.value, 'needs a crop water use of 0 or above', 'the schedule says why');
      checks.equal(seen.rows.PlanToDepthWide.value, '13 h 38 min', 'the other answers go on');
      checks.equal(await page.evaluate(() => document.querySelector('dialog[open]') === null), true, 'no message box');
      await finish(page, checks);
    },
  },
  {
    name: 'the neighbours\' outlines show on both charts and in their descriptions while checked',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const picture = () => painted(page).then(() => page.evaluate(() => document.getElementById('Chart1').toDataURL()));
      const before = await picture();
      const box = await page.find('checkbox', 'Show neighbouring emitters');
      await page.click(box);
      const on = await state(page);
      for (const [i, chart] of CHARTS.entries()) {
        checks.true(on.descriptions[i].includes('neighbouring emitters 500 mm apart'),
          `${chart.name} says how its neighbours stand: ${on.descriptions[i]}`);
      }
      checks.true(await picture() !== before, 'the wide chart draws the outlines');
      await page.click(box);
      checks.equal((await state(page)).descriptions, START.descriptions, 'cleared: the descriptions as at start');
      checks.equal(await picture(), before, 'cleared: the chart as at start');
      await finish(page, checks);
    },
  },
  {
    name: 'Tab reaches Share, Print, the depth to wet and the check box after the window\'s controls',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const last = await page.find('button', 'Full view', { within: await page.find('group', 'Narrow Pattern view') });
      await page.callOn(last, '(el) => el.focus()', []);
      await page.press('Tab');
      checks.equal(await page.focused(), { role: 'button', name: 'Share' }, 'Tab after the charts');
      await page.press('Tab');
      checks.equal(await page.focused(), { role: 'button', name: 'Print' }, 'then Print');
      await page.press('Tab');
      checks.equal(await page.focused(), { role: 'textbox', name: 'Depth to wet (mm)' }, 'then the depth');
      await page.press('Tab');
      checks.equal(await page.focused(), { role: 'textbox', name: 'Crop water use (mm/day)' }, 'then the use');
      await page.press('Tab');
      checks.equal(await page.focused(), { role: 'checkbox', name: 'Show neighbouring emitters' }, 'then the box');
      await finish(page, checks);
    },
  },
];
