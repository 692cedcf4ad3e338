// One interface to a page in any of the three engines.
//
//   const page = await openEngine('firefox', { width, height, language, deviceScaleFactor, touch, warm });
//   await page.goto(url);
//   await page.gotoEarly(url, '#RecalcButton');  // the markup there, its scripts maybe not yet
//   const field = await page.find('textbox', 'Number');     // ARIA role and accessible name
//   await page.find('button', 'Zoom in', { within: group }); // only inside another element found
//   await page.type(field, '6.5');  await page.click(await page.find('button', 'Square'));
//   await page.text(handle); await page.attribute(handle, 'aria-invalid');
//   await page.paste(handle, text); await page.press('Shift+Tab'); await page.focused();
//   await page.evaluate((a, b) => a + b, 1, 2);
//   await page.screenshot(file); await page.mouseDrag(x0, y0, x1, y1, { button: 'left' });
//   await page.consoleMessages(); await page.pageErrors(); await page.requests();
//   await page.setViewport(w, h); await page.close();
// Where an engine has it: page.tap(x, y), page.setOffline(bool),
// page.accessibleNode(id): { role, name, description, live, atomic, focused,
// text } of an element as the engine's own accessibility tree has it (WebKit:
// open the page with { accessibility: true }).
//
// warm: a fresh context (no cache, no storage) in a browser left running for
// the next warm page, as a first visit in a browser already open.
//
// capabilitiesOf(engine) tells what an engine cannot do, and why, before a
// page is opened, so that a test can be skipped with the reason.
import * as chromium from './chromium.mjs';
import * as firefox from './firefox.mjs';
import * as webkit from './webkit.mjs';
import { stopAllProcesses } from './processes.mjs';

const ADAPTERS = { chromium, firefox, webkit };
export const ENGINES = Object.keys(ADAPTERS);

function adapter(name) {
  const found = ADAPTERS[name];
  if (!found) throw new Error(`Unknown engine '${name}': one of ${ENGINES.join(', ')}`);
  return found;
}

export function capabilitiesOf(name) {
  return adapter(name).capabilities;
}

// Why the engine cannot meet a test's needs, or null when it can. needs is a
// list of capability names, or { minWidth: N } style entries for numbers.
export function unmetNeed(name, needs = []) {
  const caps = capabilitiesOf(name);
  for (const need of needs) {
    if (typeof need === 'string') {
      if (!(need in caps)) throw new Error(`Unknown capability '${need}'`);
      if (caps[need] !== true) return `${name} lacks ${need}: ${caps.notes[need] ?? 'not supported'}`;
    } else if (need.width !== undefined && need.width < caps.minWidth) {
      return `${name} cannot show a page ${need.width} px wide: ${caps.notes.minWidth}`;
    }
  }
  return null;
}

const open = new Set();

export async function openEngine(name, options = {}) {
  const page = await adapter(name).open(options);
  open.add(page);
  const close = page.close.bind(page);
  page.close = async () => {
    open.delete(page);
    await close();
  };
  return page;
}

// Closes every page still open and ends every helper process.
export async function closeEverything() {
  await Promise.allSettled([...open].map((page) => page.close()));
  await Promise.allSettled(Object.values(ADAPTERS).map((a) => a.closeWarm()));
  await webkit.stopDisplay();
  await webkit.stopAccessibilityBus();
  await stopAllProcesses();
}
