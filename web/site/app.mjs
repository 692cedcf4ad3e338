// The page: builds the window from the core's design, reads its controls,
// calls the core and shows what it answers. Every rule of the program, every
// number and every message comes from the core.
import createSoakmark from './soakmark.js';
import { paintScene, chartMeasure, Gestures, useLargeText, lineHeight } from './chart.mjs';
import { showMessage } from './message.mjs';

// The core and the page's two fonts load side by side; the texts are
// measured once both fonts are there.
const fontsLoaded = Promise.all([['liberation-sans-regular.woff2', '400'], ['liberation-sans-bold.woff2', '700']].map(
  ([file, weight]) => {
    const face = new FontFace('Liberation Sans', `url(${file})`, { weight });
    document.fonts.add(face);
    return face.load().catch(() => null);
  },
));
const core = await createSoakmark();
const design = core.design();
const form = document.getElementById('form2');

// The regional settings for numbers: the browser's language.
function readRegional() {
  let parts = [];
  try {
    parts = new Intl.NumberFormat(navigator.language || 'en').formatToParts(1234567.5);
  } catch {
    // an unknown language: the defaults below
  }
  const part = (type, fallback) => parts.find((p) => p.type === type)?.value ?? fallback;
  return { decimal: part('decimal', '.'), group: part('group', ',') };
}

// Fonts and text sizes: what the core needs to lay out the result line and
// the charts, measured in the page's own fonts.
const family = `"${design.font}", "Liberation Sans", Arial, sans-serif`;
const fontOf = (size, bold) => `${bold ? 'bold ' : ''}${size}px ${family}`;
const roleFont = (role) => fontOf(design.fonts[role].size, design.fonts[role].bold);
await fontsLoaded;
const measuring = document.createElement('canvas').getContext('2d');
function textWidth(font, text) {
  measuring.font = font;
  return Math.ceil(measuring.measureText(text).width);
}
const panelWidths = {
  width: (role, text) => textWidth(roleFont(role), text),
  height: (role) => lineHeight(roleFont(role)),
};

// Places an element at a box of the design (CSS pixels within its panel).
function place(element, box) {
  element.classList.add('design');
  element.style.setProperty('--left', `${box.left}px`);
  element.style.setProperty('--top', `${box.top}px`);
  element.style.setProperty('--width', `${box.width}px`);
  element.style.setProperty('--height', `${box.height}px`);
}

function make(tag, attributes = {}, text) {
  const element = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// ---- The window ----------------------------------------------------------
form.style.setProperty('--client-width', `${design.clientWidth}px`);
form.style.setProperty('--client-height', `${design.clientHeight}px`);
form.style.setProperty('--panel1-height', `${design.panel1Height}px`);
form.style.setProperty('--caption-spacing', `${design.captionSpacing}px`);

const panel1 = make('section', { id: 'Panel1', class: 'panel', 'aria-label': design.panel1Name });
const panel2 = make('section', { id: 'Panel2', class: 'panel', 'aria-label': design.panel2Name });
form.append(panel1, panel2);

// The inputs, in the order the Tab key visits them: the right-hand column,
// the button, the middle column, then the soil water choice.
const edits = Object.fromEntries(design.edits.map((e) => [e.name, e]));
const fields = {};
function addField(name) {
  const e = edits[name];
  const wrapper = make('div', { class: 'field' });
  const caption = make('label', { id: `${name}_EditLabel`, for: name, class: 'caption' }, e.caption);
  if (e.captionOnTeal) caption.classList.add('on-teal');
  const input = make('input', {
    id: name, type: 'text', inputmode: 'decimal', autocomplete: 'off', autocapitalize: 'off',
    spellcheck: 'false', enterkeyhint: 'done',
  });
  input.value = e.text;
  place(wrapper, e.box);
  wrapper.append(caption, input);
  panel1.append(wrapper);
  fields[name] = input;
}
addField('AppRate');
addField('Duration');
const recalc = make('button', { id: 'RecalcButton', type: 'button' }, design.recalcButton.caption);
place(recalc, design.recalcButton.box);
panel1.append(recalc);
addField('btwL');
addField('onL');

// The soil water choice: a group of radio items, arranged by the group's rule.
const group = make('div', { id: 'IniHead', role: 'radiogroup', 'aria-labelledby': 'IniHead_Caption' });
place(group, design.iniHead.box);
group.append(make('span', { id: 'IniHead_Caption', class: 'group-caption' }, design.iniHead.caption));
const groupTextHeight = lineHeight(roleFont('group'));
const radios = design.iniHead.items.map((item, index) => {
  const label = make('label', { class: 'radio', id: `IniHead_${index}` });
  const radio = make('input', { type: 'radio', name: 'IniHead', value: String(index) });
  label.append(radio, document.createTextNode(item));
  place(label, core.radioItem(design.iniHead.box.width, design.iniHead.box.height, groupTextHeight, index,
                              design.iniHead.items.length));
  group.append(label);
  return radio;
});
panel1.append(group);

// The result line, read as one sentence, each value described by its
// quantity and unit. It is no live region: what is said after an event is
// said once, whole, by the announcements below.
const line = make('p', { id: 'ResultLine' });
const lineTexts = {};
for (const t of design.texts) {
  const span = make('span', { id: t.name, class: `text ${t.font}${t.opaque ? ' opaque' : ''}` }, t.text);
  if (t.description) {
    const description = make('span', { id: `${t.name}_Description`, hidden: '' }, t.description);
    span.setAttribute('aria-describedby', description.id);
    panel1.append(description);
  }
  lineTexts[t.name] = span;
  line.append(span, document.createTextNode(' '));
}
panel1.append(line);

// What a screen reader is to hear after an event, in the core's words: one
// polite region, read whole, that shows nothing on the screen. Each event
// that has something to say changes it once, two frames later: by then the
// browser has told the screen reader of the event itself (the radio item
// now checked, the focus back on the button), which is said first.
const announcements = make('div', {
  id: 'Announcements', role: 'status', 'aria-live': 'polite', 'aria-atomic': 'true', class: 'visually-hidden',
});
form.append(announcements);
function announce(text) {
  if (!text) return;
  requestAnimationFrame(() => requestAnimationFrame(() => announcements.replaceChildren(make('p', {}, text))));
}

// ---- The program ----------------------------------------------------------
let regional = readRegional();
const program = new core.Soakmark(regional.decimal, regional.group);
const narrow = window.matchMedia(`(max-width: ${design.clientWidth - 0.02}px)`);

function placeResultLine() {
  const results = program.results();
  for (const placed of program.resultLine(panelWidths)) {
    const span = lineTexts[placed.name];
    const whole = placed.name in results ? results[placed.name] : span.textContent;
    // The one-column layout wraps a long value instead of shortening it.
    const shortened = placed.shortened && !narrow.matches;
    if (shortened) {
      // Shortened on the screen, whole in the tooltip and for a screen reader.
      span.replaceChildren(make('span', { 'aria-hidden': 'true' }, placed.shown),
                           make('span', { class: 'visually-hidden' }, whole));
      span.title = whole;
    } else {
      if (span.childElementCount > 0 || span.textContent !== whole) span.textContent = whole;
      span.removeAttribute('title');
    }
    place(span, placed.box);
  }
}

// ---- The charts -------------------------------------------------------------
const charts = design.charts.map((c, index) => {
  const box = make('div', { class: 'chart-box', id: `Chart${index + 1}Box` });
  place(box, c.box);
  const canvas = make('canvas', {
    id: `Chart${index + 1}`, role: 'img', 'aria-label': c.title, tabindex: '0',
    'aria-describedby': `Chart${index + 1}_Description`,
  });
  const description = make('span', { id: `Chart${index + 1}_Description`, hidden: '' });
  const band = make('div', { class: 'zoom-band', hidden: '' });
  const buttons = make('div', { role: 'group', 'aria-label': `${c.title} view`, class: 'chart-buttons' });
  const zoomIn = make('button', { type: 'button' }, 'Zoom in');
  const zoomOut = make('button', { type: 'button' }, 'Zoom out');
  const full = make('button', { type: 'button' }, 'Full view');
  buttons.append(zoomIn, zoomOut, full);
  box.append(canvas, band, description);
  panel2.append(box, buttons);
  place(buttons, { left: c.box.left, top: c.box.top + c.box.height + 6, width: c.box.width, height: 22 });
  const chart = { index, canvas, description, band, size: { width: c.box.width, height: c.box.height } };
  zoomIn.addEventListener('click', () => viewChanged(chart, program.zoom(index, 0.5)));
  zoomOut.addEventListener('click', () => viewChanged(chart, program.zoom(index, 2)));
  full.addEventListener('click', () => viewChanged(chart, program.fullView(index)));
  return chart;
});

function paint(chart) {
  const { width, height } = chart.size;
  if (width < 1 || height < 1) return;
  paintScene(chart.canvas, program.scene(chart.index, width, height, chartMeasure), chartMeasure);
}

function describe(descriptions) {
  charts.forEach((chart, i) => {
    if (chart.description.textContent !== descriptions[i]) chart.description.textContent = descriptions[i];
  });
}

function viewChanged(chart, description) {
  if (description === null) return;
  paint(chart);
  if (chart.description.textContent !== description) chart.description.textContent = description;
}

for (const chart of charts) {
  new Gestures(chart.canvas, chart.band, {
    leftDrag: (x0, y0, x1, y1) => viewChanged(chart, program.leftDrag(chart.index, x0, y0, x1, y1)),
    scroll: (dx, dy) => viewChanged(chart, program.scroll(chart.index, dx, dy)),
    pinch: (x, y, factor) => viewChanged(chart, program.zoomAt(chart.index, x, y, factor)),
  });
  chart.canvas.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const actions = {
      '+': () => program.zoom(chart.index, 0.5),
      '=': () => program.zoom(chart.index, 0.5),
      '-': () => program.zoom(chart.index, 2),
      ArrowLeft: () => program.pan(chart.index, -0.1, 0),
      ArrowRight: () => program.pan(chart.index, 0.1, 0),
      ArrowUp: () => program.pan(chart.index, 0, -0.1),
      ArrowDown: () => program.pan(chart.index, 0, 0.1),
      0: () => program.fullView(chart.index),
      Home: () => program.fullView(chart.index),
    };
    const action = actions[event.key];
    if (!action) return;
    event.preventDefault();
    viewChanged(chart, action());
  });
  // The chart's size follows the layout; its view stays as the user left it.
  new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const width = Math.round(entry.contentRect.width);
    const height = Math.round(entry.contentRect.height);
    if (width === chart.size.width && height === chart.size.height) return;
    chart.size = { width, height };
    paint(chart);
  }).observe(chart.canvas);
}
// A sharper screen (another monitor, the page zoomed) repaints the charts.
function watchResolution() {
  window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    charts.forEach(paint);
    watchResolution();
  }, { once: true });
}
watchResolution();

// ---- Events -----------------------------------------------------------------
function show(answer) {
  for (const write of answer.results) lineTexts[write.field].textContent = write.text;
  if (answer.results.length > 0) placeResultLine();
  if (answer.frontsDrawn) charts.forEach(paint);
  describe(answer.descriptions);
  announce(answer.announce);
  if (answer.message) showMessage(design.title, answer.message, form, () => announce(answer.announceAfterMessage));
}

const inputs = () => [fields.AppRate.value, fields.Duration.value, fields.onL.value, fields.btwL.value];

recalc.addEventListener('click', () => {
  show(program.recalcButtonClick(...inputs(), regional.decimal, regional.group));
});
for (const radio of radios) {
  radio.addEventListener('change', () => {
    if (radio.checked) show(program.iniHeadClick(Number(radio.value)));
  });
}
window.addEventListener('languagechange', () => {
  regional = readRegional();
  const answer = program.regionalSettingsChanged(regional.decimal, regional.group);
  charts.forEach(paint);
  describe(answer.descriptions);
});
narrow.addEventListener('change', () => {
  placeResultLine();
  useLargeText(narrow.matches);
  charts.forEach(paint);
});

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
useLargeText(narrow.matches);
radios[program.itemIndex()].checked = true;
fields.AppRate.focus();
fields.AppRate.select();
const started = program.formCreate(...inputs(), regional.decimal, regional.group);
// What the start-up calculation did not reach shows as designed: the
// placeholders, the shapes the charts hold before the first fronts.
if (started.results.length === 0) placeResultLine();
if (!started.frontsDrawn) charts.forEach(paint);
show(started);
document.documentElement.classList.add('ready');

// Offline: the service worker keeps every file of this version of the site.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only needs the network next time.
  });
}
