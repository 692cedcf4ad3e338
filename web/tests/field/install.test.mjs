// The page as an installed application: its manifest and icons, the service
// worker that keeps it offline, and a new version of the site replacing the
// old one whole.
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import {
  Checks, fill, finish, openPage, prepareSite, recalculate, state,
} from '../page/site.mjs';
import { sleep, waitFor } from '../driver/processes.mjs';
import { startServer } from '../../tools/serve.mjs';
import { styleOf, withStyle } from '../../tools/inline_style.mjs';
import { openChromium, waitReady } from './chromium.mjs';

let root;
export async function before(shared) {
  root = shared.root;
  await prepareSite(shared);
}

// What the page links and what its manifest says, read in the page: each icon
// loaded as an image, with the size it really has and the start of its bytes.
function readInstallation() {
  return (async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifestUrl = new URL(link.getAttribute('href'), document.baseURI);
    const response = await fetch(manifestUrl);
    const manifest = await response.json();
    const image = async (url) => {
      const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
      const img = new Image();
      img.src = url;
      await img.decode().catch(() => {});
      // The least opacity of its pixels: 255 where it is opaque throughout.
      let opacity = -1;
      if (img.naturalWidth > 0) {
        const canvas = document.createElement('canvas');
        canvas.width = img.naturalWidth;
        canvas.height = img.naturalHeight;
        const ctx = canvas.getContext('2d', { willReadFrequently: true });
        ctx.drawImage(img, 0, 0);
        const { data } = ctx.getImageData(0, 0, canvas.width, canvas.height);
        opacity = 255;
        for (let i = 3; i < data.length; i += 4) opacity = Math.min(opacity, data[i]);
      }
      return { url: String(url), width: img.naturalWidth, height: img.naturalHeight, opacity, png: bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47 };
    };
    const icons = [];
    for (const icon of manifest.icons ?? []) {
      icons.push({ ...icon, actual: await image(new URL(icon.src, manifestUrl)) });
    }
    const apple = document.querySelector('link[rel="apple-touch-icon"]');
    return {
      type: response.headers.get('Content-Type'),
      manifest,
      icons,
      apple: apple ? await image(new URL(apple.getAttribute('href'), document.baseURI)) : null,
      themeMeta: document.querySelector('meta[name="theme-color"]')?.content ?? null,
      startUrl: String(new URL(manifest.start_url ?? '', manifestUrl)),
      // (the page without its fragment, which holds the calculation)
      page: location.href.replace(/#.*$/s, ''),
    };
  })();
}

// Whether a canvas shows the navy of the wetting front: its pixels copied to
// a canvas of the test's own (reading the page's canvas itself makes Chromium warn).
function showsNavy(id) {
  const source = document.getElementById(id);
  const copy = document.createElement('canvas');
  copy.width = source.width;
  copy.height = source.height;
  const ctx = copy.getContext('2d', { willReadFrequently: true });
  ctx.drawImage(source, 0, 0);
  const { data } = ctx.getImageData(0, 0, copy.width, copy.height);
  let navy = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 128) navy++;
  }
  return navy;
}

async function controlled(page) {
  return page.evaluate(() => Boolean(navigator.serviceWorker?.controller));
}

// Opens the page, waits for its worker, and opens it again: under the worker's control.
async function takeCharge(page, checks) {
  await openPage(page);
  checks.equal(await workerReady(page), 'active', 'the service worker');
  await openPage(page);
  checks.equal(await controlled(page), true, 'the reloaded page is controlled by the service worker');
}

async function workerReady(page) {
  return page.evaluate(async () => {
    if (!('serviceWorker' in navigator)) return 'no serviceWorker in navigator';
    const registration = await Promise.race([
      navigator.serviceWorker.ready,
      new Promise((resolve) => setTimeout(() => resolve(null), 15000)),
    ]);
    return registration?.active ? 'active' : 'not active within 15 s';
  });
}

// ---- A second version of the site ------------------------------------------

// The service worker's first line as the build writes it: the version made
// of every other file's contents, and the list of those files.
async function writeServiceWorker(folder) {
  const files = [];
  const walk = async (dir) => {
    for (const entry of await readdir(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) await walk(full);
      else if (entry.name !== 'sw.js') files.push(path.relative(folder, full).split(path.sep).join('/'));
    }
  };
  await walk(folder);
  files.sort((a, b) => (Buffer.from(a) < Buffer.from(b) ? -1 : a === b ? 0 : 1));
  const sums = [];
  for (const file of files) {
    sums.push(`${createHash('sha256').update(await readFile(path.join(folder, file))).digest('hex')}  ${file}\n`);
  }
  const version = createHash('sha256').update(sums.join('')).digest('hex').slice(0, 16);
  const built = await readFile(path.join(folder, 'sw.js'), 'utf8');
  const body = built.slice(built.indexOf('\n') + 1);
  const head = `const VERSION='${version}';const FILES=${JSON.stringify(['./', ...files.map((f) => `./${f}`)])};`;
  await writeFile(path.join(folder, 'sw.js'), `${head}\n${body}`);
  return version;
}

// Which version each file the page got came from: a copy marks its page,
// style sheet and module, version 1 has no marks.
function versionsSeen() {
  return {
    page: document.querySelector('meta[name="test-version"]')?.content ?? '1',
    style: getComputedStyle(document.documentElement).getPropertyValue('--test-version').trim() || '1',
    module: document.documentElement.dataset.testVersion ?? '1',
  };
}

export default [
  {
    name: 'the manifest and icons: name, start, standalone, teal, icons of 192, 512 and maskable; the 180 px apple-touch-icon, opaque',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const found = await page.evaluate(readInstallation);
      const m = found.manifest;
      checks.true(/^application\/manifest\+json/.test(found.type ?? ''), `the manifest's type: ${found.type}`);
      checks.equal(m.name, 'Soakmark', 'name');
      checks.equal(m.display, 'standalone', 'display');
      checks.equal(m.theme_color, '#008080', 'theme_color');
      checks.equal(found.themeMeta, '#008080', 'the page\'s theme-color');
      checks.equal(found.startUrl, found.page, 'start_url is the page');
      checks.true(found.startUrl.startsWith(new URL(m.scope ?? './', found.page).href), 'start_url lies in the scope');
      for (const size of [192, 512]) {
        const icon = found.icons.find((i) => i.sizes === `${size}x${size}` && (i.purpose ?? 'any').split(' ').includes('any'));
        if (!checks.true(icon, `an icon of ${size} × ${size} for any purpose`)) continue;
        checks.equal([icon.actual.width, icon.actual.height, icon.actual.png], [size, size, true], `${icon.src}: its pixels and PNG`);
      }
      const maskable = found.icons.find((i) => (i.purpose ?? '').split(' ').includes('maskable'));
      if (checks.true(maskable, 'a maskable icon')) {
        const [w, h] = maskable.sizes.split('x').map(Number);
        checks.equal([maskable.actual.width, maskable.actual.height], [w, h], `${maskable.src}: the size it says`);
        checks.true(w >= 512, `the maskable icon is at least 512 px (${maskable.sizes})`);
      }
      for (const icon of found.icons) {
        checks.true(icon.actual.width > 0, `${icon.src} loads as an image`);
      }
      checks.true(found.apple, 'an apple-touch-icon link');
      if (found.apple) {
        checks.equal([found.apple.width, found.apple.height, found.apple.png], [180, 180, true], 'the apple-touch-icon: 180 × 180 PNG');
        // A home screen fills what is transparent with black.
        checks.equal(found.apple.opacity, 255, 'the apple-touch-icon is opaque to its corners');
      }
      checks.equal(await page.pageErrors(), [], 'page errors');
      checks.done();
    },
  },
  {
    name: 'the service worker takes charge after a reload and keeps every file of the site',
    async run(page) {
      const checks = new Checks();
      await takeCharge(page, checks);
      const cache = await page.evaluate(async () => {
        const names = await caches.keys();
        const keys = names.length ? await (await caches.open(names[0])).keys() : [];
        return { names, files: keys.map((r) => new URL(r.url).pathname.replace(/^.*\//, '') || './') };
      });
      checks.true(cache.names.length === 1 && /^soakmark-[0-9a-f]{16}$/.test(cache.names[0]), `one cache of this version: ${JSON.stringify(cache.names)}`);
      for (const file of ['./', 'index.html', 'app.mjs', 'chart.mjs', 'message.mjs', 'soakmark.js', 'soakmark.wasm',
        'liberation-sans-regular.woff2', 'liberation-sans-bold.woff2', 'manifest.webmanifest', 'icon-192.png']) {
        checks.true(cache.files.includes(file), `${file} is kept for offline use`);
      }
      await finish(page, checks);
    },
  },
  {
    name: 'offline the page opens from the service worker, calculates and draws, and opens a link',
    needs: ['offline'],
    async run(page, ctx) {
      const checks = new Checks();
      let probeAt = -1;
      await takeCharge(page, checks);

      await page.setOffline(true);
      try {
        await openPage(page);
        // Proof that the network is off: a file the worker does not keep
        // cannot be fetched. Where the switch does not reach the worker's own
        // fetches, nothing here would show that the page works offline.
        probeAt = (await page.consoleMessages()).length;
        const offline = await page.evaluate(() => fetch(`not-kept-${Date.now()}.txt`).then(() => 'fetched', () => 'failed'));
        if (offline === 'fetched') {
          ctx.skip(`the driver's offline switch does not reach the service worker's fetches in ${ctx.engine}: a file it does not keep was still fetched`);
        }
        checks.equal(await controlled(page), true, 'offline, the page comes from the service worker');
        checks.equal((await state(page)).line, 'You have applied: 13 mm or 10 litres/emitter or 0.13 Ml/ha', 'offline, the start-up results');
        await fill(page, 'AppRate', '20');
        await recalculate(page);
        await sleep(100);
        checks.equal((await state(page)).results, { appAmt: '133', AppAmount: '100', mlha: '1.3' }, 'offline, rate 20 calculates');
        for (const id of ['Chart1', 'Chart2']) {
          checks.true(await page.evaluate(showsNavy, id) > 100, `offline, ${id} draws the navy wetting front`);
        }
        checks.equal(await page.focused(), { role: 'button', name: 'Recalculate' }, 'the focus after Recalculate');
        // A link shared with a grower opens in the field, with no network.
        await page.goto('about:blank');
        await openPage(page, 'rate=4&soil=dry&neighbours=yes');
        const linked = await state(page);
        checks.equal([linked.fields.AppRate, linked.radio, linked.line], ['4', 'dry', 'You have applied: 27 mm or 20 litres/emitter or 0.27 Ml/ha'],
                     'offline, a link opens with its inputs');
      } finally {
        await page.setOffline(false);
      }
      checks.equal(await page.pageErrors(), [], 'page errors');
      // The failed fetch of the proof above is reported on the console; nothing else may be.
      const messages = (await page.consoleMessages())
        .filter((m, i) => !(i === probeAt && /Failed to load resource/.test(m.text)))
        .filter((m) => m.type === 'error' || m.type === 'warning');
      checks.equal(messages, [], 'console errors and warnings');
      checks.done();
    },
  },
  {
    name: 'a new version of the site: found at a visit that still shows the old one whole, in charge at the next, the old cache deleted',
    async run(_, ctx) {
      if (ctx.engine !== 'chromium') ctx.skip('needs several pages of one profile, opened and closed; the driver has one page a browser');
      const checks = new Checks();
      const folder = await mkdtemp(path.join(os.tmpdir(), 'soakmark-site-'));
      let server;
      let browser;
      try {
        await cp(path.join(root, 'build/web/site'), folder, { recursive: true });
        // The copy's own service worker, written as the build does: the same version.
        const builtVersion = /const VERSION='([0-9a-f]+)'/.exec(await readFile(path.join(folder, 'sw.js'), 'utf8'))[1];
        const sameBuilt = await readFile(path.join(folder, 'sw.js'), 'utf8');
        const v1 = await writeServiceWorker(folder);
        checks.equal(v1, builtVersion, 'the version made here from the files, as the build made it');
        checks.equal(await readFile(path.join(folder, 'sw.js'), 'utf8'), sameBuilt, 'the service worker written here, as the build wrote it');
        server = await startServer({ root: folder });
        browser = await openChromium({ width: 1280, height: 800 });
        const { context } = browser;
        const visit = async (what) => {
          const page = await context.newPage();
          await page.goto(server.url);
          await waitReady(page);
          const seen = await page.evaluate(versionsSeen);
          const worker = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return { controlled: Boolean(navigator.serviceWorker.controller), caches: await caches.keys(), waiting: Boolean(registration?.waiting || registration?.installing) };
          });
          const versions = new Set(Object.values(seen));
          checks.equal(versions.size, 1, `${what}: the page's files all of one version ${JSON.stringify(seen)}`);
          return { page, seen, worker };
        };

        // Version 1: the first visit installs the worker; it takes charge.
        const first = await visit('first visit');
        await waitFor(() => first.page.evaluate(() => Boolean(navigator.serviceWorker.controller)),
          { timeout: 15000, what: 'the worker of version 1 to take charge' });
        checks.equal(await first.page.evaluate(() => caches.keys()), [`soakmark-${v1}`], 'version 1: its cache');

        // Version 2: a changed style, page and module; the worker written anew.
        const html = await readFile(path.join(folder, 'index.html'), 'utf8');
        const restyled = withStyle(html, `${styleOf(html)}\n/* version 2 */\n:root { --test-version: 2; }\n`);
        await writeFile(path.join(folder, 'index.html'), restyled.replace('<meta charset="utf-8">', '<meta charset="utf-8">\n<meta name="test-version" content="2">'));
        await writeFile(path.join(folder, 'app.mjs'),
          `${await readFile(path.join(folder, 'app.mjs'), 'utf8')}\ndocument.documentElement.dataset.testVersion = '2';\n`);
        const v2 = await writeServiceWorker(folder);
        checks.true(v2 !== v1, 'version 2 has a new name');

        // A new visit once every page is closed. The worker of version 1
        // answers it, whole, as version 2 is found and installed behind it;
        // version 2 waits for that page to go.
        for (const page of context.pages()) await page.close();
        const found = await visit('the first visit after the change');
        checks.equal(found.seen, { page: '1', style: '1', module: '1' }, 'the first visit after the change: all of version 1');
        await waitFor(() => found.page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          return Boolean(registration?.waiting);
        }), { timeout: 15000, what: 'version 2 to be installed and waiting' });
        const reloaded = await found.page.reload().then(() => waitReady(found.page)).then(() => found.page.evaluate(versionsSeen));
        checks.equal(reloaded, { page: '1', style: '1', module: '1' }, 'that page reloaded while it is open: still all of version 1');
        for (const page of context.pages()) await page.close();

        // The next visit: version 2 in charge, version 1's cache gone.
        const next = await visit('the next visit');
        checks.equal(next.seen, { page: '2', style: '2', module: '2' }, 'the next visit: all of version 2');
        await waitFor(async () => (await next.page.evaluate(() => caches.keys())).length === 1,
          { timeout: 10000, what: 'one cache left' }).catch(() => {});
        checks.equal(await next.page.evaluate(() => caches.keys()), [`soakmark-${v2}`], 'the caches after version 2 took charge');
        checks.equal(await next.page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true, 'version 2 controls the page');
        const worker = await next.page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          const script = await (await fetch(registration.active.scriptURL, { cache: 'no-store' })).text();
          return /const VERSION='([0-9a-f]+)'/.exec(script)?.[1];
        });
        checks.equal(worker, v2, 'the worker in charge is version 2');
        // Offline now, the next visit still gets version 2 whole.
        await context.setOffline(true);
        const offline = await visit('offline after the change');
        checks.equal(offline.seen, { page: '2', style: '2', module: '2' }, 'offline: all of version 2');
        await context.setOffline(false);
        checks.equal(browser.problems, [], 'console errors, warnings and page errors');
      } finally {
        await browser?.close();
        await server?.close();
        await rm(folder, { recursive: true, force: true });
      }
      checks.done();
    },
  },
];
