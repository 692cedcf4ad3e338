// The page: builds the window from the core's design, reads its controls,
// passes each event to the core's window and shows what it answers. Every
// rule of the program, every number, text, colour and font size comes from
// the core.
import createSoakmark from './soakmark.js';
import { paintScene, measureIn, Gestures, lineHeight, showBand } from './chart.mjs';
import { showMessage } from './message.mjs';
import { separatorsOf } from './regional.mjs';

// The core and the page's two fonts (the style sheet's faces: the system's
// own where it has them) load side by side; the texts are measured once both
// fonts are there.
const fontsLoaded = Promise.all(['400', '700'].map(
  (weight) => document.fonts.load(`${weight} 16px "Liberation Sans"`).catch(() => null),
));
const core = await createSoakmark();
const design = core.design();
const form = document.getElementById('form2');
const root = document.documentElement;

// The design's look, as custom properties the style sheet reads: colours
// and fonts by role, as designed and in the one-column layout.
const family = `"${design.family}", Arial, sans-serif`;
const cssFont = (f) => `${f.bold ? 'bold ' : 'normal '}${f.size}px`;
root.style.setProperty('--family', family);
for (const [name, colour] of Object.entries(design.colours)) root.style.setProperty(`--colour-${name}`, colour);
for (const [name, f] of Object.entries(design.fonts)) {
  root.style.setProperty(`--font-${name}`, cssFont(f.font));
  root.style.setProperty(`--font-${name}-one-column`, cssFont(f.oneColumn));
  root.style.setProperty(`--size-${name}`, `${f.font.size}px`);
  root.style.setProperty(`--size-${name}-one-column`, `${f.oneColumn.size}px`);
}

await fontsLoaded;
const measure = measureIn(family);
const pixels = { line: core.linePixels, fill: core.fillPixels };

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
form.style.setProperty('--window-width', `${design.windowWidth}px`);
form.style.setProperty('--plan-width', `${design.plan.box.width}px`);
form.style.setProperty('--client-height', `${design.clientHeight}px`);
form.style.setProperty('--panel1-height', `${design.panel1Height}px`);
form.style.setProperty('--caption-spacing', `${design.captionSpacing}px`);

const panel1 = make('section', { id: 'Panel1', class: 'panel', 'aria-label': design.panel1Name });
const panel2 = make('section', { id: 'Panel2', class: 'panel', 'aria-label': design.panel2Name });
form.append(panel1, panel2);

const edits = Object.fromEntries(design.edits.map((e) => [e.name, e]));
const fields = {};
const controls = {}; // by the design's names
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
  controls[name] = input;
}

function addRecalcButton() {
  const recalc = make('button', { id: 'RecalcButton', type: 'button' }, design.recalcButton.caption);
  place(recalc, design.recalcButton.box);
  panel1.append(recalc);
  controls.RecalcButton = recalc;
}

// The soil water choice: a group of radio items, arranged by the group's rule.
const radios = [];
function addIniHead() {
  const group = make('div', { id: 'IniHead', role: 'radiogroup', 'aria-labelledby': 'IniHead_Caption' });
  place(group, design.iniHead.box);
  group.append(make('span', { id: 'IniHead_Caption', class: 'group-caption' }, design.iniHead.caption));
  const groupTextHeight = lineHeight(measure.fontOf(design.fonts.group.font.size, design.fonts.group.font.bold));
  design.iniHead.items.forEach((item, index) => {
    const label = make('label', { class: 'radio', id: `IniHead_${index}` });
    const radio = make('input', { type: 'radio', name: 'IniHead', value: String(index) });
    label.append(radio, document.createTextNode(item));
    place(label, core.radioItem(design.iniHead.box.width, design.iniHead.box.height, groupTextHeight, index,
                                design.iniHead.items.length));
    group.append(label);
    radios.push(radio);
  });
  panel1.append(group);
  controls.IniHead = group;
}

// The charts: each a canvas named by its title and described in words, with
// its buttons for zooming without a drag.
const charts = [];
function addChart(index) {
  const c = design.charts[index];
  const box = make('div', { class: 'chart-box', id: `Chart${index + 1}Box` });
  place(box, c.box);
  const canvas = make('canvas', {
    id: `Chart${index + 1}`, role: 'img', 'aria-label': c.title, tabindex: '0',
    'aria-describedby': `Chart${index + 1}_Description`,
  });
  const description = make('span', { id: `Chart${index + 1}_Description`, hidden: '' });
  const band = make('div', { class: 'zoom-band', hidden: '' });
  box.append(canvas, band, description);
  panel2.append(box);
  charts[index] = { index, canvas, description, band, buttons: null, scene: null };
}
function addChartButtons(index) {
  const c = design.charts[index];
  const buttons = make('div', { role: 'group', 'aria-label': c.buttonsName, class: 'chart-buttons' });
  design.zoomButtons.forEach((text, button) => {
    const element = make('button', { type: 'button' }, text);
    element.addEventListener('click', () => show(program.zoomButton(index, button)));
    buttons.append(element);
  });
  panel2.append(buttons);
  place(buttons, { left: c.box.left, top: c.box.top + c.box.height + 6, width: c.box.width, height: 22 });
}

// The Plan panel: the depth to wet, the neighbours' check box, the depth's
// message, and for each pattern its name and rows of answers.
const planDesign = design.plan;
const planPanel = make('section', { id: 'Panel3', class: 'panel', 'aria-labelledby': 'PlanTitle' });
const planRows = [[], []];
const planBlocks = [];
let depthMessage = null;
let neighbours = null;
function addDepth() {
  const title = make('h2', { id: 'PlanTitle', class: 'plan-title' }, planDesign.title);
  place(title, planDesign.titleBox);
  const wrapper = make('div', { class: 'field plan-field' });
  const caption = make('label', { id: 'Depth_EditLabel', for: 'Depth', class: 'caption' }, planDesign.depthCaption);
  const input = make('input', {
    id: 'Depth', type: 'text', inputmode: 'decimal', autocomplete: 'off', autocapitalize: 'off',
    spellcheck: 'false', enterkeyhint: 'done', 'aria-describedby': 'DepthMessage',
  });
  input.value = planDesign.depthText;
  place(wrapper, planDesign.depthBox);
  wrapper.append(caption, input);
  planPanel.append(title, wrapper);
  fields.Depth = input;
  controls.Depth = input;
}
function addNeighbours() {
  const label = make('label', { class: 'check', id: 'Neighbours_Label' });
  neighbours = make('input', { type: 'checkbox', id: 'Neighbours' });
  label.append(neighbours, document.createTextNode(planDesign.neighboursCaption));
  place(label, planDesign.neighboursBox);
  planPanel.append(label);
  controls.Neighbours = neighbours;
  depthMessage = make('p', { id: 'DepthMessage', class: 'plan-message', hidden: '' });
  place(depthMessage, planDesign.messageBox);
  planPanel.append(depthMessage);
  planDesign.patternTops.forEach((top, p) => {
    // Each pattern's name and its rows together, in the order they read.
    const block = make('div', { class: 'plan-block' });
    const heading = make('h3', { class: 'plan-pattern', id: `PlanPattern${p + 1}` });
    place(heading, { left: planDesign.titleBox.left, top, width: planDesign.textWidth, height: planDesign.headingHeight });
    block.append(heading);
    planPanel.append(block);
    planBlocks[p] = block;
  });
}

// The controls in the order the Tab key visits them.
const builders = {
  Depth: addDepth,
  Neighbours: addNeighbours,
  AppRate: () => addField('AppRate'),
  Duration: () => addField('Duration'),
  btwL: () => addField('btwL'),
  onL: () => addField('onL'),
  RecalcButton: addRecalcButton,
  IniHead: addIniHead,
  Chart1: () => addChart(0),
  Chart2: () => addChart(1),
  Chart1View: () => addChartButtons(0),
  Chart2View: () => addChartButtons(1),
};
for (const name of design.tabOrder) builders[name]();
form.append(planPanel);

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
let regional = separatorsOf(navigator.language);
const program = new core.Soakmark(regional.decimal, regional.group, measure);
const oneColumn = window.matchMedia(`(max-width: ${design.clientWidth - 0.02}px)`);

function showLine(placedTexts) {
  for (const placed of placedTexts) {
    const span = lineTexts[placed.name];
    if (placed.shortened) {
      // Shortened on the screen, whole in the tooltip and for a screen reader.
      span.replaceChildren(make('span', { 'aria-hidden': 'true' }, placed.shown),
                           make('span', { class: 'visually-hidden' }, placed.whole));
      span.title = placed.whole;
    } else {
      if (span.childElementCount > 0 || span.textContent !== placed.shown) span.textContent = placed.shown;
      span.removeAttribute('title');
    }
    place(span, placed.box);
  }
}

function paint(chart) {
  paintScene(chart.canvas, chart.scene, measure, pixels);
}

// Shows what the window answered: the line, the charts that changed, the
// rubber band, the descriptions, then the message of a failure.
function show(answer) {
  if (answer.line) showLine(answer.line);
  answer.charts.forEach((c, i) => {
    if (c.scene) {
      charts[i].scene = c.scene;
      paint(charts[i]);
    }
    if (c.bandChanged) showBand(charts[i].band, c.band);
  });
  charts.forEach((chart, i) => {
    if (chart.description.textContent !== answer.descriptions[i]) chart.description.textContent = answer.descriptions[i];
  });
  if (answer.plan) showPlan(answer.plan);
  announce(answer.announce);
  if (answer.message) showMessage(design, answer.message, form, () => announce(answer.announceAfterMessage));
  return answer;
}

// The planner's answers: a caption and a value a row, the value described
// by what it answers; shortened values whole in their tooltips and for a
// screen reader.
function showPlan(plan) {
  depthMessage.hidden = plan.depthMessage === null;
  if (depthMessage.textContent !== (plan.depthMessage ?? '')) depthMessage.textContent = plan.depthMessage ?? '';
  plan.patterns.forEach((pattern, p) => {
    const heading = document.getElementById(`PlanPattern${p + 1}`);
    if (heading.textContent !== pattern.name) heading.textContent = pattern.name;
    pattern.rows.forEach((row, r) => {
      if (!planRows[p][r]) {
        const id = `${row.name}${p === 0 ? 'Wide' : 'Narrow'}`;
        const top = planDesign.patternTops[p] + planDesign.headingHeight + r * planDesign.rowHeight;
        const caption = make('span', { class: 'plan-caption', id: `${id}_Caption` });
        const value = make('span', { class: 'plan-value', id, 'aria-describedby': `${id}_Description` });
        const description = make('span', { id: `${id}_Description`, hidden: '' });
        place(caption, { left: planDesign.titleBox.left, top, width: planDesign.textWidth, height: planDesign.valueOffset });
        place(value, { left: planDesign.titleBox.left, top: top + planDesign.valueOffset, width: planDesign.textWidth,
                       height: planDesign.rowHeight - planDesign.valueOffset });
        planBlocks[p].append(caption, value, description);
        planRows[p][r] = { caption, value, description };
      }
      const { caption, value, description } = planRows[p][r];
      if (caption.textContent !== row.caption) caption.textContent = row.caption;
      if (row.value === row.wholeValue) {
        if (value.childElementCount > 0 || value.textContent !== row.value) value.textContent = row.value;
        value.removeAttribute('title');
      } else {
        value.replaceChildren(make('span', { 'aria-hidden': 'true' }, row.value),
                              make('span', { class: 'visually-hidden' }, row.wholeValue));
        value.title = row.wholeValue;
      }
      if (description.textContent !== row.description) description.textContent = row.description;
    });
  });
}

const inputs = () => [fields.AppRate.value, fields.Duration.value, fields.onL.value, fields.btwL.value,
  fields.Depth.value];

controls.RecalcButton.addEventListener('click', () => {
  show(program.recalculate(...inputs(), regional.decimal, regional.group));
});
for (const radio of radios) {
  radio.addEventListener('change', () => {
    if (radio.checked) show(program.chooseCondition(Number(radio.value)));
  });
}
window.addEventListener('languagechange', () => {
  regional = separatorsOf(navigator.language);
  show(program.regionalSettingsChanged(regional.decimal, regional.group));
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
  new Gestures(chart.canvas, {
    press: (button, x, y) => show(program.mousePress(i, button, x, y)),
    move: (x, y) => show(program.mouseMove(i, x, y)),
    release: (button, x, y) => show(program.mouseRelease(i, button, x, y)),
    cancel: () => show(program.pointerCancelled(i)),
    scroll: (dx, dy) => show(program.twoFingerScroll(i, dx, dy)),
    pinch: (x, y, factor) => show(program.pinch(i, x, y, factor)),
  });
  chart.canvas.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (show(program.chartKey(i, event.key)).handled) event.preventDefault();
  });
  // The chart's size follows the layout; its view stays as the user left it.
  new ResizeObserver((entries) => {
    const { width, height } = entries[entries.length - 1].contentRect;
    show(program.chartResized(i, Math.round(width), Math.round(height)));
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
radios[program.itemIndex()].checked = true;
controls[design.firstFocus].focus();
controls[design.firstFocus].select?.();
show(program.create(...inputs(), regional.decimal, regional.group));
root.classList.add('ready');

// Offline: the service worker keeps every file of this version of the site.
if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only needs the network next time.
  });
}
