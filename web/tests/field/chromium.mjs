// Chromium through playwright-core directly, for what the common driver does
// not offer: touch gestures of one and two fingers (Chrome DevTools Protocol
// Input.dispatchTouchEvent), the service worker and its caches, the network
// switched off, and the page's heap. The launch matches the driver's.
import { chromium } from 'playwright-core';

const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A browser with one context; everything the page says or throws is recorded
// in problems (console errors, page errors, failed requests).
export async function openChromium({ width = 1280, height = 800, deviceScaleFactor = 1, touch = false,
  mobile = false, serviceWorkers = 'allow', args = [] } = {}) {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: [...ARGS, ...args] });
  try {
    const context = await browser.newContext({
      viewport: { width, height }, deviceScaleFactor, hasTouch: touch, isMobile: mobile, locale: 'en-US',
      serviceWorkers,
    });
    const problems = [];
    const watch = (page) => {
      page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') problems.push(`console ${m.type()}: ${m.text()}`); });
      page.on('pageerror', (e) => problems.push(`page error: ${e.message ?? e}`));
      page.on('crash', () => problems.push('the page crashed'));
    };
    context.on('page', watch);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    return {
      browser, context, page, cdp, problems,
      close: async () => {
        await context.close().catch(() => {});
        await browser.close().catch(() => {});
      },
    };
  } catch (error) {
    await browser.close().catch(() => {});
    throw error;
  }
}

// Waits for the page's start-up: the page marks the document "ready" once
// the results are shown and both charts painted and described.
export async function waitReady(page, timeout = 15000) {
  await page.waitForFunction(() => document.documentElement.classList.contains('ready'), null, { timeout });
}

// Fingers on the screen: each of fingers is a list of points, all lists of
// one length; the fingers go down at their first points together, move
// through the others in step, and lift together.
export async function touchPath(cdp, fingers, { stepMs = 0 } = {}) {
  const at = (i) => fingers.map((path, id) => ({ x: path[i].x, y: path[i].y, id, radiusX: 1, radiusY: 1, force: 1 }));
  const steps = fingers[0].length;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i < steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
    if (stepMs) await sleep(stepMs);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A straight line from a to b in n steps (n + 1 points).
export function line(a, b, n = 10) {
  return Array.from({ length: n + 1 }, (_, i) => ({ x: a.x + ((b.x - a.x) * i) / n, y: a.y + ((b.y - a.y) * i) / n }));
}

// A tap of one finger.
export async function tap(cdp, x, y) {
  await touchPath(cdp, [[{ x, y }]]);
}
