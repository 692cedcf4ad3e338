// What a screen reader is handed after each event: the one polite, atomic
// region of announcements and the message dialog, read from the engine's own
// accessibility tree where the driver reaches it (Chromium's through the
// DevTools Protocol, WebKit's through AT-SPI), and in every engine from the
// page itself: the region changes once for each event that has something to
// say, and not at all for one that has not. Firefox's tree is heard through
// Orca (web/tests/orca).
import { Checks, closeDialog, fill, finish, openPage, prepareSite } from './site.mjs';
import { sleep, waitFor } from '../driver/processes.mjs';

export const before = prepareSite;

const LINE = (depth, volume, mlha) => `You have applied: ${depth} mm or ${volume} litres/emitter or ${mlha} Ml/ha.`;
// The fronts in a few words, then the planner's answers, at a hundred litres.
const MOIST = 'Wide pattern: 767 mm to each side, 944 mm deep. Narrow pattern: 338 mm to each side, 2,099 mm deep. '
  + 'Plan. Wide pattern: 1 hour 22 minutes to reach 600 mm; fronts join along the lateral after 9 minutes; this run '
  + 'wets 99 %, joined both ways, dry patches between; its front reaches 944 mm, 344 mm past 600 mm; water every 6 '
  + 'days for 1 hour 21 minutes. Narrow pattern: 18 minutes to reach 600 mm; fronts join along the lateral after 1 '
  + 'hour 9 minutes; this run wets 40 %, a strip 676 mm wide along the lateral; its front reaches 2,099 mm, 1,499 mm '
  + 'past 600 mm; water every day for 14 minutes.';
const DRY = 'Wide pattern: 668 mm to each side, 843 mm deep. Narrow pattern: 368 mm to each side, 1,942 mm deep. '
  + 'Plan. Wide pattern: 1 hour 54 minutes to reach 600 mm; fronts join along the lateral after 12 minutes; this run '
  + 'wets 87 %, a strip 1,336 mm wide along the lateral; its front reaches 843 mm, 243 mm past 600 mm; water every 8 '
  + 'days for 1 hour 48 minutes. Narrow pattern: 23 minutes to reach 600 mm; fronts join along the lateral after 51 '
  + 'minutes; this run wets 45 %, a strip 736 mm wide along the lateral; its front reaches 1,942 mm, 1,342 mm past '
  + '600 mm; water every day for 14 minutes.';
const MESSAGE = "'abc' is not a valid floating point value.";

async function recalculateByKey(page, key) {
  const button = await page.find('button', 'Recalculate');
  await page.callOn(button, '(el) => el.focus()', []);
  await page.press(key);
}

// The events in turn: what the region says after each (null: it does not
// change), and the message open after it, if any.
const STEPS = [
  ['Recalculate at 20 l/h', async (page) => { await fill(page, 'AppRate', '20'); await recalculateByKey(page, ' '); },
    `${LINE('133', '100', '1.3')} ${MOIST}`],
  ['dry chosen', async (page) => page.click(await page.find('radio', 'dry')), DRY],
  ['dry chosen again', async (page) => page.click(await page.find('radio', 'dry')), null],
  ['Recalculate with a text that is no number', async (page) => { await fill(page, 'AppRate', 'abc'); await recalculateByKey(page, 'Enter'); },
    null, { name: 'Soakmark', text: `Soakmark ${MESSAGE} OK` }],
  ['the message closed with Enter', (page) => closeDialog(page, 'Enter'), LINE('133', '100', '1.3')],
  ['Recalculate at 20 l/h, dry', async (page) => { await fill(page, 'AppRate', '20'); await recalculateByKey(page, 'Enter'); },
    `${LINE('133', '100', '1.3')} ${DRY}`],
  ['the same Recalculate again', (page) => recalculateByKey(page, 'Enter'), `${LINE('133', '100', '1.3')} ${DRY}`],
];

// Records every change of the region from now on, with its text after it.
const WATCH = `() => {
  const region = document.getElementById('Announcements');
  window.__announced = [];
  new MutationObserver((records) => {
    for (const r of records) window.__announced.push(region.textContent);
  }).observe(region, { childList: true, subtree: true, characterData: true, attributes: true });
}`;
const TAKE = '() => window.__announced.splice(0)';

// Reads a node of the engine's tree until it is as expected or a moment has
// passed (the tree follows the page a little later); gives the last reading.
async function settled(page, id, expected) {
  let node;
  await waitFor(async () => {
    node = await page.accessibleNode(id);
    return Object.entries(expected).every(([k, v]) => node?.[k] === v);
  }, { timeout: 3000, what: `${id} as expected` }).catch(() => {});
  return node;
}

export default [
  {
    name: 'the announcements and the message as handed to a screen reader, event by event',
    options: { accessibility: true },
    async run(page, ctx) {
      const checks = new Checks();
      const tree = ctx.capabilities.accessibleNode === true;
      await openPage(page);
      const region = await page.find('status');
      checks.equal(await page.callOn(region, '(el) => el.id', []), 'Announcements', 'the one status region');
      const announced = { role: 'status', live: 'polite', atomic: true };
      if (tree) {
        const node = await settled(page, 'Announcements', { ...announced, text: '' });
        checks.equal(node && { role: node.role, live: node.live, atomic: node.atomic, text: node.text },
          { ...announced, text: '' }, 'the region at start');
      }
      await page.call(WATCH, []);
      let said = '';
      for (const [what, act, now, message] of STEPS) {
        await act(page);
        // A change comes two frames after its event, and a loaded engine
        // may run those frames late: wait for it where one is due, then a
        // little more, so that a second change would be seen too.
        const changes = [];
        if (now !== null) {
          await waitFor(async () => (changes.push(...await page.call(TAKE, [])), changes.length > 0),
            { timeout: 3000 }).catch(() => {});
        }
        await sleep(150);
        changes.push(...await page.call(TAKE, []));
        if (now !== null) said = now;
        checks.equal(changes, now === null ? [] : [now], `${what}: the region's changes`);
        if (tree && message) {
          // Behind the modal message the page, the region with it, is out of
          // the tree: the line is said once the message has closed.
          let node;
          await waitFor(async () => (node = await page.accessibleNode('Announcements')) === null,
            { timeout: 3000 }).catch(() => {});
          checks.equal(node, null, `${what}: the region in the tree behind the message`);
        } else if (tree) {
          const node = await settled(page, 'Announcements', { text: said });
          checks.equal(node && { role: node.role, live: node.live, atomic: node.atomic, text: node.text },
            { ...announced, text: said }, `${what}: the region in the tree`);
        }
        const focused = await page.focused();
        if (message) {
          checks.equal(focused, { role: 'alertdialog', name: message.name }, `${what}: the focus`);
          if (tree) {
            const node = await settled(page, 'message', { focused: true, text: message.text });
            checks.equal(node && { role: node.role, name: node.name, focused: node.focused, text: node.text },
              { role: 'alertdialog', name: message.name, focused: true, text: message.text },
              `${what}: the dialog in the tree, its title and whole text before its button`);
          }
        } else {
          checks.equal(focused?.role === 'alertdialog' ? focused : null, null, `${what}: no message`);
        }
      }
      checks.equal(await page.focused(), { role: 'button', name: 'Recalculate' }, 'the focus at the end');
      await finish(page, checks);
    },
  },
];
