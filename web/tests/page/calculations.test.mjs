// The calculations as a person enters them: the four fields, Recalculate and
// the soil water choice, in English and German number formats. Each sequence
// runs on one page, step after step, and after every step checks all that
// is shown: the three results (what a failed step wrote before it failed
// stays), the message if any, and the charts' descriptions where the table
// gives them.
import {
  Checks, START, awaitDialog, closeDialog, fill, fillAll, finish, openPage, prepareSite, recalculate, state,
} from './site.mjs';

export const before = prepareSite;

const R = (appAmt, AppAmount, mlha) => ({ appAmt, AppAmount, mlha });
const front = (radius, depth, extra = '') =>
  `Wetting front ${radius} mm to each side of the emitter and ${depth} mm deep.${extra}`;
const DESIGN = { AppRate: '2', Duration: '5', onL: '0.5', btwL: '1.5' };
const INVALID = 'Invalid floating point operation.';
const notValid = (text) => `'${text}' is not a valid floating point value.`;

// Steps: recalc (fill the fields given, then Recalculate), choose (a radio
// by its name). After each: the results shown, the message ('' for none),
// the descriptions when given.
const EN_STEPS = [
  ['worked example', 'recalc', { AppRate: '4', Duration: '2.5', onL: '0.4', btwL: '1' }, R('25', '10', '0.25'), '', START.descriptions],
  ['worked example', 'recalc', { AppRate: '1', Duration: '10', onL: '0.5', btwL: '1.6' }, R('12', '10', '0.12'), ''],
  ['tiny lateral spacing', 'recalc', { AppRate: '2', Duration: '5', onL: '0.5', btwL: '1.5e-3' }, R('13333', '10', '1.3E002'), ''],
  ['large rate', 'recalc', { AppRate: '1000', Duration: '10', onL: '0.5', btwL: '1' }, R('20000', '10000', '2E002'), ''],
  ['mlha rounds up to 1E002', 'recalc', { AppRate: '9950', Duration: '1', onL: '1', btwL: '1' }, R('9950', '9950', '1E002'), ''],
  ['volume rounds to 0', 'recalc', { AppRate: '0.3', Duration: '1', onL: '1', btwL: '1' }, R('0', '0', '0.003'), ''],
  ['a hundred litres', 'recalc', { AppRate: '20', Duration: '5', onL: '0.5', btwL: '1.5' }, R('133', '100', '1.3'), '',
    [front(767, 944), front(338, '2,099', ' Cut at the bottom edge of the chart.')]],
  ['1e18 litres', 'recalc', { AppRate: '1e18', Duration: '1', onL: '1', btwL: '1' }, R('1E18', '1E18', '1E016'), ''],
  ['spaces around a number', 'recalc', { AppRate: ' 2 ', Duration: '5', onL: ' 0.5 ', btwL: '1.5' }, START.results, '', START.descriptions],
  // Failures while reading: nothing is written; the first bad field decides.
  ['empty rate', 'recalc', { AppRate: '' }, START.results, notValid('')],
  ['rate not a number', 'recalc', { AppRate: 'abc' }, START.results, notValid('abc')],
  ['rate and duration bad: the rate is quoted', 'recalc', { AppRate: 'a', Duration: 'b' }, START.results, notValid('a')],
  ['duration bad', 'recalc', { AppRate: '2', Duration: '5 h' }, START.results, notValid('5 h')],
  ['both spacings bad: the emitter spacing is quoted', 'recalc', { Duration: '5', onL: 'x', btwL: 'y' }, START.results, notValid('x')],
  ['lateral spacing bad', 'recalc', { onL: '0.5', btwL: '1,5' }, START.results, notValid('1,5')],
  ['rate beyond the double range', 'recalc', { AppRate: '1e500', btwL: '1.5' }, START.results, 'Floating point overflow.'],
  ['volume beyond the double range', 'recalc', { AppRate: '1e200', Duration: '1e200' }, START.results, 'Floating point overflow.'],
  // Then a large result, so that what a zero spacing keeps is visible.
  ['1e18 litres again', 'recalc', { AppRate: '1e18', Duration: '1', onL: '1', btwL: '1' }, R('1E18', '1E18', '1E016'), ''],
  ['zero emitter spacing: the volume is written, the rest stays', 'recalc', { AppRate: '2', Duration: '5', onL: '0' },
    R('1E18', '10', '1E016'), 'Floating point division by zero.'],
  ['zero spacing and zero rate', 'recalc', { AppRate: '0' }, R('1E18', '0', '1E016'), INVALID],
  ['zero lateral spacing', 'recalc', { AppRate: '20', onL: '0.5', btwL: '0' }, R('1E18', '100', '1E016'), 'Floating point division by zero.'],
  // The volume of that failed calculation is the one a change of condition draws at.
  ['dry at the stored hundred litres', 'choose', 'dry', R('1E18', '100', '1E016'), '',
    [front(668, 843), front(368, '1,942', ' Cut at the bottom edge of the chart.')]],
  ['back to moist', 'choose', 'moist', R('1E18', '100', '1E016'), '',
    [front(767, 944), front(338, '2,099', ' Cut at the bottom edge of the chart.')]],
  ['design inputs', 'recalc', DESIGN, START.results, '', START.descriptions],
  // A negative volume: the results are written, the fronts fail, the charts stay.
  ['negative rate', 'recalc', { AppRate: '-2' }, R('-13', '-10', '-0.13'), INVALID, START.descriptions],
  ['dry after a negative volume', 'choose', 'dry', R('-13', '-10', '-0.13'), INVALID, START.descriptions],
  ['very dry after a negative volume', 'choose', 'very dry', R('-13', '-10', '-0.13'), INVALID, START.descriptions],
  ['moist after a negative volume', 'choose', 'moist', R('-13', '-10', '-0.13'), INVALID, START.descriptions],
  ['negative worked example', 'recalc', { AppRate: '-2.5', Duration: '1', onL: '1', btwL: '1' }, R('-3', '-3', '-0.025'), INVALID],
  ['recovers', 'recalc', DESIGN, START.results, '', START.descriptions],
];

// German: a comma is the decimal separator, a point groups thousands.
const DE_STEPS = [
  ['comma spacings', 'recalc', { onL: '0,5', btwL: '1,5' }, R('13', '10', '0,13'), '', START.descriptions],
  ['a hundred litres', 'recalc', { AppRate: '20' }, R('133', '100', '1,3'), '',
    [front(767, 944), front(338, '2.099', ' Cut at the bottom edge of the chart.')]],
  ['a point is not the separator', 'recalc', { AppRate: '2.5' }, R('133', '100', '1,3'), notValid('2.5')],
  ['comma rate', 'recalc', { AppRate: '2,5', Duration: '1', onL: '1', btwL: '1' }, R('3', '3', '0,025'), ''],
];

async function runSteps(page, steps, checks) {
  for (const [what, kind, input, results, message, descriptions] of steps) {
    const label = `${what} (${kind} ${JSON.stringify(input)})`;
    if (kind === 'recalc') {
      await fillAll(page, input);
      await recalculate(page);
    } else {
      await page.click(await page.find('radio', input));
    }
    const dialog = await awaitDialog(page, { timeout: message ? 2000 : 300 });
    checks.equal(dialog?.text ?? '', message, `${label}: message`);
    if (dialog) await closeDialog(page, 'Enter');
    const shown = await state(page);
    checks.equal(shown.results, results, `${label}: results`);
    if (descriptions) checks.equal(shown.descriptions, descriptions, `${label}: chart descriptions`);
  }
}

export default [
  {
    name: 'start-up, worked examples, failures at each step and changes of condition (en-US)',
    options: { language: 'en-US' },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const start = await state(page);
      checks.equal(await awaitDialog(page, { timeout: 300 }), null, 'no message at start');
      checks.equal(start.results, START.results, 'start: results');
      checks.equal(start.line, START.line, 'start: the result line');
      checks.equal(start.descriptions, START.descriptions, 'start: chart descriptions');
      checks.equal(start.radio, 'moist', 'start: the checked condition');
      checks.equal(start.fields, DESIGN, 'start: the fields');
      await runSteps(page, EN_STEPS, checks);
      await finish(page, checks);
    },
  },
  {
    name: 'German: the start-up fails on the point, commas then calculate (de-DE)',
    options: { language: 'de-DE' },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const dialog = await awaitDialog(page, { timeout: 3000 });
      checks.equal(dialog && { name: dialog.name, text: dialog.text }, { name: 'Soakmark', text: notValid('0.5') },
        'start: the message');
      if (dialog) await closeDialog(page, 'Enter');
      checks.equal(await page.focused(), { role: 'textbox', name: 'Emitter Application Rate (l/h)' },
        'the focus back in the rate after the start-up message');
      const start = await state(page);
      checks.equal(start.results, R('appAmt', 'AppAmount', 'mlha'), 'start: the placeholders');
      checks.equal(start.line, 'You have applied: appAmt mm or AppAmount litres/emitter or mlha Ml/ha', 'start: the result line');
      checks.equal(start.descriptions, ['No wetting front calculated yet.', 'No wetting front calculated yet.'],
        'start: chart descriptions');
      await runSteps(page, DE_STEPS, checks);
      await finish(page, checks);
    },
  },
  {
    name: 'typing changes nothing; a change of condition draws at the stored volume; Enter only on the button',
    options: { language: 'en-US' },
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      // Typing alone, and Enter in a field: nothing happens.
      const rate = await fill(page, 'AppRate', '20');
      await page.press('Enter');
      await fill(page, 'onL', 'zzz');
      await page.press('Enter');
      checks.equal(await awaitDialog(page, { timeout: 300 }), null, 'Enter in a field opens no message');
      let shown = await state(page);
      checks.equal([shown.results, shown.descriptions], [START.results, START.descriptions], 'after typing');
      // Another condition: the fronts at the ten litres of the last calculation.
      const conditions = [
        ['dry', [front(328, 374), front(223, 682)]],
        ['very dry', [front(305, 350), front(199, 647)]],
        ['moist', START.descriptions],
      ];
      for (const [name, descriptions] of conditions) {
        await page.click(await page.find('radio', name));
        checks.equal(await awaitDialog(page, { timeout: 300 }), null, `${name}: no message`);
        shown = await state(page);
        checks.equal(shown.radio, name, `${name}: checked`);
        checks.equal(shown.descriptions, descriptions, `${name}: descriptions`);
        checks.equal([shown.results, shown.line], [START.results, START.line], `${name}: the result line is unchanged`);
        checks.equal([shown.fields.AppRate, shown.fields.onL], ['20', 'zzz'], `${name}: the fields keep their text`);
      }
      // Enter and Space on Recalculate recalculate.
      await fill(page, 'onL', '0.5');
      await page.callOn(await page.find('button', 'Recalculate'), '(el) => el.focus()', []);
      await page.press('Enter');
      checks.equal((await state(page)).results, R('133', '100', '1.3'), 'Enter on Recalculate');
      await page.callOn(rate, '(el) => { el.value = "4"; }', []);
      await page.callOn(await page.find('button', 'Recalculate'), '(el) => el.focus()', []);
      await page.press(' ');
      checks.equal((await state(page)).results, R('27', '20', '0.27'), 'Space on Recalculate');
      await finish(page, checks);
    },
  },
];
