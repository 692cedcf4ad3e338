// The page: takes over the window its markup shows (written from the core's
// design when the site was built), reads its controls, passes each event to
// the core's window and shows what it answers. Every rule of the program,
// every number, text, colour and font size comes from the core.
import createSoakmark from './soakmark.js';
import { paintScene, measureIn, Gestures, showBand } from './chart.mjs';
import { separatorsOf } from './regional.mjs';
import { make, placeRadioItems, showDescriptions, showLine, showPlan, windowOf } from './window.mjs';

// The first field, which takes the focus from the markup (its text
// selected then by the page's early script).
const first = document.querySelector('#form2 [autofocus]');

// What the page reads of the design the build wrote into its markup.
const design = JSON.parse(document.getElementById('Design').textContent);

// The start-up comes in steps, each a task of its own, so that none holds
// the page for long (the first call of each part of the core is the slow
// one): the core, and the regional settings beside it; the window taken
// over; the program; the calculation's answer; each chart's scene at its laid-out
// size, then its painting. The window shows from the markup meanwhile, and
// the browser handles input between two steps. Where the browser has no
// scheduler to yield to, a message to the page itself ends the task (timers
// nested this deep wait 4 ms).
const taskEnds = new MessageChannel();
const waiting = [];
taskEnds.port1.onmessage = () => waiting.shift()();
const nextTask = () => globalThis.scheduler?.yield?.() ?? new Promise((resolve) => {
  waiting.push(resolve);
  taskEnds.port2.postMessage(null);
});

// The core and the page's two fonts (the style sheet's faces: the system's
// own where it has them) load side by side; the texts are measured once both
// fonts are there.
const fontsLoaded = Promise.all(['400', '700'].map(
  (weight) => document.fonts.load(`${weight} 16px "Liberation Sans"`).catch(() => null),
));
// The regional settings are read meanwhile, in a task of their own: the
// engine's first use of its number formatting takes a while (tens of
// milliseconds on a phone), which the core's instantiation then no longer
// adds to.
const coreLoaded = createSoakmark({ instantiateWasm: window.instantiateCore });
const regionalRead = nextTask().then(() => separatorsOf(navigator.language));
const core = await coreLoaded;
await nextTask();
const root = document.documentElement;

await fontsLoaded;
await nextTask();
const measure = measureIn(getComputedStyle(root).getPropertyValue('--family').trim());
const pixels = { line: core.linePixels, fill: core.fillPixels };

// ---- The window ----------------------------------------------------------
const w = windowOf(document, design);
const { form, panel2, planPanel, fields, controls, radios, charts, neighbours, announcements, shareStatus } = w;

// What a screen reader is to hear after an event, in the core's words, said
// in the polite region once, whole. Each event that has something to say
// changes it once, two frames later: by then the browser has told the
// screen reader of the event itself (the radio item now checked, the focus
// back on the button), which is said first.
function announce(text) {
  if (!text) return;
  requestAnimationFrame(() => requestAnimationFrame(() => announcements.replaceChildren(make(document, 'p', {}, text))));
}

// ---- The program ----------------------------------------------------------
const regional = await regionalRead;
await nextTask();
const program = new core.Soakmark(regional.decimal, regional.group, measure);
placeRadioItems(w, program);
await nextTask();
// The first answer comes without the charts: each is drawn in a task of its
// own at its laid-out size.
for (const chart of charts) {
  program.chartResized(chart.index, 0, 0);
  await nextTask();
}
let started = false; // until both charts have been drawn by the start-up
const oneColumn = window.matchMedia(design.media.oneColumn);

// The message of a failure comes with a module of its own, fetched half a
// second after the page is ready (or at the first message, should that come
// first).
let messageModule = null;
const messages = () => (messageModule ??= import('./message.mjs'));

// The picture of the chart the markup drew stands until the canvas shows the
// chart at a size (the start-up's first answer comes before the charts have
// theirs).
function paint(chart, scene = program.scene(chart.index)) {
  paintScene(chart.canvas, scene, measure, pixels);
  if (chart.picture && scene?.width > 0 && scene.height > 0) {
    chart.picture.remove();
    chart.picture = null;
  }
}

// A chart's new scene is painted in a task after the answer's, each chart in
// a task of its own, so that no event holds a slow phone for long; should
// another answer change the chart meanwhile, only its scene is painted.
const scenesToPaint = new Map();
async function paintSoon(chart, scene) {
  const painting = scenesToPaint.size > 0;
  scenesToPaint.set(chart, scene);
  if (painting) return;
  while (scenesToPaint.size > 0) {
    await nextTask();
    const [next, latest] = scenesToPaint.entries().next().value;
    scenesToPaint.delete(next);
    paint(next, latest);
  }
}

// Shows what the window answered: the line, the charts that changed, the
// rubber band, the descriptions, the controls whose state the window holds,
// then the message of a failure. The start-up paints a chart's new scene
// itself (`paintLater`).
function show(answer, { paintLater = false } = {}) {
  if (answer.line) showLine(document, w, answer.line);
  answer.charts.forEach((c, i) => {
    if (c.scene && !paintLater) paintSoon(charts[i], c.scene);
    if (c.bandChanged) showBand(charts[i].band, c.band);
  });
  showDescriptions(w, answer.descriptions);
  const { condition, neighbours: shown } = answer.controls;
  if (!radios[condition].checked) radios[condition].checked = true;
  if (neighbours.checked !== shown) neighbours.checked = shown;
  if (answer.fields) {
    for (const [name, field] of Object.entries(fields)) field.value = answer.fields[name];
  }
  if (answer.plan) showPlan(document, w, answer.plan);
  if (answer.link !== null) writeAddress(answer.link);
  if (started && (answer.line || answer.plan || answer.charts.some((c) => c.scene))) preparePrint();
  announce(answer.announce);
  if (answer.message) {
    messages().then(({ showMessage }) => showMessage(design, answer.message, form,
                                                     () => announce(answer.announceAfterMessage)));
  }
  return answer;
}

// The address holds the calculation as its fragment, which never reaches a
// server: a link reopens it. It is replaced, not added to the history, so
// Back leaves the page; a browser that refuses a storm of replacements
// gets the latest a second later.
let addressWanted = null;
let addressLater = 0;
function writeAddress(link) {
  addressWanted = `#${link}`;
  if (!addressLater) rewriteAddress();
}
function rewriteAddress() {
  addressLater = 0;
  if (location.hash === addressWanted) return;
  // What Share last said was of the calculation before.
  shareStatus.hidden = true;
  try {
    history.replaceState(history.state, '', addressWanted);
  } catch {
    addressLater = setTimeout(rewriteAddress, 1000);
  }
}

// The texts by the names of their fields.
const inputs = () => Object.fromEntries(Object.entries(fields).map(([name, field]) => [name, field.value]));

for (const radio of radios) {
  radio.addEventListener('change', () => {
    if (radio.checked) show(program.chooseCondition(Number(radio.value)));
  });
}
window.addEventListener('languagechange', () => {
  const { decimal, group: grouping } = separatorsOf(navigator.language);
  show(program.regionalSettingsChanged(decimal, grouping));
});
// In one column the Plan panel follows the result line, in the order Tab
// visits it; beside or below the window it comes after it.
function placePlan() {
  form.insertBefore(planPanel, oneColumn.matches ? panel2 : null);
}
oneColumn.addEventListener('change', () => {
  placePlan();
  show(program.layoutChanged(oneColumn.matches));
});
neighbours.addEventListener('change', () => show(program.showNeighbours(neighbours.checked)));

for (const chart of charts) {
  const i = chart.index;
  chart.buttons.forEach((element, button) => element.addEventListener('click', () => show(program.zoomButton(i, button))));
  new Gestures(chart.canvas, {
    press: (button, x, y) => show(program.mousePress(i, button, x, y)),
    move: (x, y) => show(program.mouseMove(i, x, y)),
    release: (button, x, y) => show(program.mouseRelease(i, button, x, y)),
    cancel: () => show(program.pointerCancelled(i)),
    fingers: (x, y, spread) => show(program.twoFingers(i, x, y, spread)),
  });
  chart.canvas.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (show(program.chartKey(i, event.key)).handled) event.preventDefault();
  });
  // The chart's size follows the layout; its view stays as the user left it.
  // The start-up draws it at its first size itself.
  new ResizeObserver((entries) => {
    if (!started) return;
    const { width, height } = entries[entries.length - 1].contentRect;
    show(program.chartResized(i, Math.round(width), Math.round(height)));
  }).observe(chart.canvas);
}
// A sharper screen (another monitor, the page zoomed) repaints the charts.
function watchResolution() {
  window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    charts.forEach((chart) => paint(chart));
    watchResolution();
  }, { once: true });
}
watchResolution();

// A field entered other than by a click selects its whole text.
for (const input of Object.values(fields)) {
  let pointer = false;
  input.addEventListener('pointerdown', () => { pointer = true; });
  input.addEventListener('focus', () => {
    if (!pointer) input.select();
    pointer = false;
  });
}

// ---- Start-up ---------------------------------------------------------------
placePlan();
if (oneColumn.matches) program.layoutChanged(true);
// WebKit puts the caret at the start of a field it focuses from the markup,
// after the focus event: the first field's text selected again, unless it
// has been typed in meanwhile.
if (document.activeElement === first && first.value === first.defaultValue) first.select();
await nextTask();
// A link sets every control the user has not changed meanwhile.
if (location.hash.length > 1) {
  const link = program.readLink(location.hash);
  for (const [name, field] of Object.entries(fields)) {
    if (field.value === field.defaultValue) field.value = link.texts[name];
  }
  if (radios.every((r) => r.checked === r.defaultChecked)) radios[link.condition].checked = true;
  if (neighbours.checked === neighbours.defaultChecked) neighbours.checked = link.neighbours;
}
// Its charts have no size yet: each is painted below, once at its laid-out size.
show(program.create({ texts: inputs(), condition: radios.findIndex((r) => r.checked), neighbours: neighbours.checked }),
     { paintLater: true });
for (const chart of charts) {
  await nextTask();
  const { width, height } = chart.canvas.getBoundingClientRect();
  const { scene } = show(program.chartResized(chart.index, Math.round(width), Math.round(height)),
                         { paintLater: true }).charts[chart.index];
  await nextTask();
  paint(chart, scene ?? undefined);
}
// Print: the core's printed page, kept ready as an SVG of its scene a moment
// after each answer, and again as the browser prints; its module comes
// with the message's, after the page is ready.
let printModule = null;
const printing = () => (printModule ??= import('./print.mjs'));
const today = () => new Date().toLocaleDateString(navigator.language);
const printedPage = (date = today()) => program.printedPage(navigator.language, date);
const printPage = ({ showPrintedPage }) => showPrintedPage(document, printedPage(), measure);
// Kept ready in tasks of their own: the date (the engine's first date
// takes tens of milliseconds on a phone), the core's layout, its SVG;
// should an answer come meanwhile, the page of the one after it is kept.
let printLater = 0;
let printed = 0;
function preparePrint() {
  clearTimeout(printLater);
  const mine = ++printed;
  printLater = setTimeout(async () => {
    const { showPrintedPage } = await printing();
    const date = today();
    await nextTask();
    if (mine !== printed) return;
    const page = printedPage(date);
    await nextTask();
    if (mine === printed) showPrintedPage(document, page, measure);
  }, 300);
}
window.addEventListener('beforeprint', () => {
  if (printModule) printModule.then(printPage);
});
w.print.addEventListener('click', () => printing().then((m) => {
  printPage(m);
  window.print();
}));

started = true;
// The window in the markup can be used before the core has taken it over:
// what is typed, chosen or ticked meanwhile was read when the core created
// the window, and a press of Recalculate meanwhile, which the page's early
// script marked, is answered now.
const recalculate = () => show(program.recalculate(inputs()));
controls.RecalcButton.addEventListener('click', recalculate);
if ('pressed' in root.dataset) {
  delete root.dataset.pressed;
  recalculate();
}
// A link pasted into the address of the open page.
window.addEventListener('hashchange', () => show(program.openLink(location.hash)));
// Share: the system's share sheet with the link and its line of summary,
// where the browser has one; elsewhere the link is copied, and the panel
// says so, as does the live region.
w.share.addEventListener('click', async () => {
  const link = program.link();
  const url = link === null ? location.href : new URL(`#${link}`, location.href).href;
  const data = { title: document.title, text: program.summary() ?? document.title, url };
  if (navigator.share && (navigator.canShare?.(data) ?? true)) {
    // A share sheet closed without sharing is no failure.
    await navigator.share(data).catch(() => {});
    return;
  }
  const copied = await navigator.clipboard?.writeText(url).then(() => true, () => false);
  const said = copied ? design.share.copied : design.share.notCopied;
  shareStatus.textContent = said;
  shareStatus.hidden = false;
  announce(said);
});
root.classList.add('ready');
setTimeout(() => {
  messages();
  preparePrint();
}, 500);

// Offline: the service worker keeps every file of this version of the site.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only needs the network next time.
  });
}
