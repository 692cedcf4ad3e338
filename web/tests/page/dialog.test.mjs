// The message of a failure: a modal dialog named after the program, its text
// exactly the message (never markup), the dialog itself focused at opening
// with OK shown as focused; Enter, Space and Escape close it, as does OK
// reached by Tab; the page behind takes no input meanwhile; the focus then
// goes back to the control that had it.
import {
  Checks, START, awaitDialog, canonical, clickAt, closeDialog, dialogShown, fill, finish, openPage, prepareSite, state,
} from './site.mjs';
import { sleep } from '../driver/processes.mjs';

export const before = prepareSite;

const notValid = (text) => `'${text}' is not a valid floating point value.`;

// How the failing event is started, which control has the focus then, and
// the keys that close the message (the last one closes it).
const WAYS = [
  {
    what: 'Recalculate clicked, closed with Enter',
    key: 'Enter',
    async start(page) {
      await fill(page, 'AppRate', 'abc');
      const button = await page.find('button', 'Recalculate');
      await page.callOn(button, '(el) => el.focus()', []);
      await page.click(button);
      return { role: 'button', name: 'Recalculate' };
    },
    message: notValid('abc'),
  },
  {
    what: 'Space on Recalculate, closed with Space',
    key: ' ',
    async start(page) {
      await fill(page, 'Duration', '');
      await fill(page, 'AppRate', '2');
      const button = await page.find('button', 'Recalculate');
      await page.callOn(button, '(el) => el.focus()', []);
      await page.press(' ');
      return { role: 'button', name: 'Recalculate' };
    },
    message: notValid(''),
  },
  {
    what: 'a radio chosen by arrow key after a negative volume, closed with Escape',
    key: 'Escape',
    async start(page) {
      await fill(page, 'Duration', '-5');
      const button = await page.find('button', 'Recalculate');
      await page.click(button);
      await closeDialog(page, 'Enter');  // the negative volume's own message
      const moist = await page.find('radio', 'moist');
      await page.callOn(moist, '(el) => el.focus()', []);
      await page.press('ArrowDown');
      return { role: 'radio', name: 'dry' };
    },
    message: 'Invalid floating point operation.',
  },
  {
    what: 'Recalculate clicked, OK reached by Tab and pressed with Space',
    key: ['Tab', ' '],
    async start(page) {
      await fill(page, 'Duration', '5');
      await fill(page, 'AppRate', 'x');
      await page.click(await page.find('button', 'Recalculate'));
      return { role: 'button', name: 'Recalculate' };
    },
    message: notValid('x'),
  },
];

export default [
  {
    name: 'named Soakmark, the message as its text, the dialog focused; Enter, Space, Escape, OK close it; focus returns',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      for (const way of WAYS) {
        const focusBefore = await way.start(page);
        const shown = await awaitDialog(page, { timeout: 3000 });
        if (!checks.true(shown, `${way.what}: no message opened`)) continue;
        checks.equal({ name: shown.name, text: shown.text, count: shown.count },
          { name: 'Soakmark', text: way.message, count: 1 }, `${way.what}: the message`);
        const dialog = await page.find('alertdialog', 'Soakmark');
        // Modal: said to be so, the page behind inert, the dialog on top.
        checks.equal(await page.evaluate(() => {
          const d = document.querySelector('[role="alertdialog"]');
          const r = d.getBoundingClientRect();
          return { modal: d.getAttribute('aria-modal'), inert: document.getElementById('form2').inert,
                   onTop: document.elementFromPoint(r.left + r.width / 2, r.top + 2)?.closest('[role="alertdialog"]') === d };
        }), { modal: 'true', inert: true, onTop: true }, `${way.what}: the dialog is modal`);
        await page.find('button', 'OK', { within: dialog });
        checks.equal(await page.focused(), { role: 'alertdialog', name: 'Soakmark' }, `${way.what}: the focus at opening`);
        const keys = [way.key].flat();
        for (const key of keys.slice(0, -1)) await page.press(key);
        if (keys.length > 1) checks.equal(await page.focused(), { role: 'button', name: 'OK' }, `${way.what}: the focus on OK`);
        await closeDialog(page, keys.at(-1)).catch((e) => checks.fail(`${way.what}: ${e.message}`));
        // The focus comes back within a moment (the page takes input again
        // in the task after the dialog closes).
        let after;
        const end = Date.now() + 1000;
        do {
          after = await page.focused();
          if (canonical(after) === canonical(focusBefore)) break;
          await sleep(50);
        } while (Date.now() < end);
        checks.equal(after, focusBefore, `${way.what}: the focus after closing`);
        checks.equal(await dialogShown(page), null, `${way.what}: no message left open`);
      }
      await finish(page, checks);
    },
  },
  {
    name: 'the page behind the message is inert: clicks, Tab and typing reach nothing',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      await fill(page, 'AppRate', 'abc');
      await page.click(await page.find('button', 'Recalculate'));
      checks.true(await awaitDialog(page, { timeout: 3000 }), 'the message opened');
      // A click on Recalculate and on a radio behind the dialog.
      await clickAt(page, 'RecalcButton');
      await clickAt(page, 'Chart1');
      await page.mouseDrag(...await page.evaluate(() => {
        const r = document.getElementById('IniHead').querySelectorAll('input[type="radio"]')[2].getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2, r.left + r.width / 2, r.top + r.height / 2];
      }), { steps: 1 });
      await sleep(200);
      checks.equal((await dialogShown(page))?.count, 1, 'one message open after clicks behind it');
      checks.equal((await state(page)).radio, 'moist', 'a radio clicked behind the message');
      // Tab stays in the dialog (or leaves the page), never on a control behind.
      for (let i = 0; i < 3; i++) {
        await page.press('Tab');
        const where = await page.evaluate(() => {
          const el = document.activeElement;
          if (!el || el === document.body || el === document.documentElement) return 'outside the page';
          return el.closest('[role="alertdialog"]') ? 'in the message' : `${el.tagName}#${el.id}`;
        });
        checks.true(where === 'in the message' || where === 'outside the page', `Tab ${i + 1} moved the focus behind the message: ${where}`);
      }
      await page.evaluate(() => document.querySelector('[role="alertdialog"] button')?.focus());
      await page.press('x');
      checks.equal((await state(page)).fields.AppRate, 'abc', 'typing behind the message');
      await closeDialog(page, 'Escape');
      await sleep(200);
      checks.equal(await dialogShown(page), null, 'no second message from the clicks behind the first');
      const after = await state(page);
      checks.equal([after.results, after.descriptions], [START.results, START.descriptions], 'nothing ran behind the message');
      await finish(page, checks);
    },
  },
  {
    name: 'a text quoting markup shows as those characters',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const markup = '<img src=x onerror=alert(1)><b>bold</b>&amp;';
      await fill(page, 'AppRate', markup);
      await page.click(await page.find('button', 'Recalculate'));
      const shown = await awaitDialog(page, { timeout: 3000 });
      checks.equal(shown?.text, notValid(markup), 'the message');
      checks.equal(await page.evaluate(() => document.querySelectorAll('[role="alertdialog"] img, [role="alertdialog"] b').length), 0,
        'elements made from the text');
      await closeDialog(page, 'Enter');
      const requested = (await page.requests()).filter((r) => /\/x$/.test(new URL(r.url).pathname));
      checks.equal(requested, [], 'requests made by the quoted markup');
      await finish(page, checks);
    },
  },
];
