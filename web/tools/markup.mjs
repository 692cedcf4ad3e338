// Writes the window into the built site's page: runs the core in Node, builds
// the window from its design on a small document of its own, shows the
// start-up answer in it under the point's regional settings as the page
// would (with the page's own window.mjs), and writes it as markup into
// index.html, and its places and the design's look as rules at the end of
// the style sheet (the page's policy allows no inline style). The page then
// finds the window there and takes it over.
//   node web/tools/markup.mjs SITE
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  make, place, placeRadioItems, showLine, showPlan, windowOf,
} from '../site/window.mjs';
import { sceneElements } from '../site/print.mjs';
import { hashSource, withStyle } from './inline_style.mjs';
import { minifyScript } from './minify.mjs';

const site = path.resolve(process.argv[2] ?? 'build/web/site');

// ---- A document just large enough for the window ------------------------------
const VOID = new Set(['input']);

class Text {
  constructor(text) { this.text = String(text); }
}

class Element {
  constructor(tag) {
    this.tag = tag;
    this.attributes = new Map();
    this.children = [];
    this.properties = new Map();
    this.style = {
      setProperty: (name, value) => this.properties.set(name, value),
      getPropertyValue: (name) => this.properties.get(name) ?? '',
    };
    this.classList = {
      add: (...names) => {
        const now = (this.attributes.get('class') ?? '').split(' ').filter(Boolean);
        for (const name of names) if (!now.includes(name)) now.push(name);
        this.attributes.set('class', now.join(' '));
      },
      toggle: (name, on) => {
        const now = (this.attributes.get('class') ?? '').split(' ').filter((n) => n && n !== name);
        if (on) now.push(name);
        this.attributes.set('class', now.join(' '));
      },
    };
  }
  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  removeAttribute(name) { this.attributes.delete(name); }
  get id() { return this.attributes.get('id') ?? ''; }
  set title(text) { this.setAttribute('title', text); }
  set hidden(on) { if (on) this.setAttribute('hidden', ''); else this.removeAttribute('hidden'); }
  get hidden() { return this.attributes.has('hidden'); }
  append(...nodes) { this.children.push(...nodes); }
  replaceChildren(...nodes) { this.children = nodes; }
  get childElementCount() { return this.children.filter((c) => c instanceof Element).length; }
  get textContent() {
    return this.children.map((c) => (c instanceof Text ? c.text : c.textContent)).join('');
  }
  set textContent(text) { this.children = [new Text(text)]; }
  * walk() {
    yield this;
    for (const c of this.children) if (c instanceof Element) yield* c.walk();
  }
}

const escapeText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttribute = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;');

function html(node) {
  if (node instanceof Text) return escapeText(node.text);
  const attributes = [...node.attributes].map(([n, v]) => (v === '' ? ` ${n}` : ` ${n}="${escapeAttribute(v)}"`));
  const open = `<${node.tag}${attributes.join('')}>`;
  if (VOID.has(node.tag)) return open;
  return `${open}${node.children.map(html).join('')}</${node.tag}>`;
}

const rule = (selector, properties) =>
  `${selector}{${[...properties].map(([n, v]) => `${n}:${v}`).join(';')}}`;

// ---- The window's markup --------------------------------------------------------
const cssFont = (f) => `${f.bold ? 'bold ' : 'normal '}${f.size}px`;

// The design's family as the page names it, with the system's fonts of the
// same metrics after it.
const familyOf = (design) => `"${design.family}", Arial, sans-serif`;

// The design's look, as custom properties the style sheet reads: colours and
// fonts by role, as designed and in the one-column layout; the window's
// sizes on the window itself.
function designProperties(design) {
  const root = { '--family': familyOf(design) };
  for (const [name, colour] of Object.entries(design.colours)) root[`--colour-${name}`] = colour;
  for (const [name, f] of Object.entries(design.fonts)) {
    root[`--font-${name}`] = cssFont(f.font);
    root[`--font-${name}-one-column`] = cssFont(f.oneColumn);
    root[`--size-${name}`] = `${f.font.size}px`;
    root[`--size-${name}-one-column`] = `${f.oneColumn.size}px`;
    if (f.colour) root[`--text-${name}`] = f.colour;
  }
  const form = {
    '--client-width': `${design.clientWidth}px`,
    '--window-width': `${design.windowWidth}px`,
    '--plan-width': `${design.plan.box.width}px`,
    '--plan-caption-line': `${design.plan.captionLine}px`,
    '--plan-value-line': `${design.plan.valueLine}px`,
    '--client-height': `${design.clientHeight}px`,
    '--panel1-height': `${design.panel1Height}px`,
    '--caption-spacing': `${design.captionSpacing}px`,
    '--group-frame-top': `${design.group.frameTop}px`,
    '--group-caption-left': `${design.group.captionLeft}px`,
    '--group-caption-padding': `${design.group.captionPadding}px`,
  };
  return { root, form };
}

const FIELD = {
  type: 'text', inputmode: 'decimal', autocomplete: 'off', autocapitalize: 'off', spellcheck: 'false',
  enterkeyhint: 'done',
};

// Writes the window into the form (the page's <main>), its controls in the
// design's order, which is the Tab key's: each built by its kind, on its
// panel, at its box. The Plan panel stands where one column shows it, after
// the window's first panel; beside or below the window the page moves it
// after the window (placePlan), which moves nothing there.
function buildWindow(doc, form, design, pageDesign, program) {
  const panels = {
    Panel1: make(doc, 'section', { id: 'Panel1', class: 'panel', 'aria-label': design.panel1Name }),
    Panel2: make(doc, 'section', { id: 'Panel2', class: 'panel', 'aria-label': design.panel2Name }),
    Panel3: make(doc, 'section', { id: 'Panel3', class: 'panel', 'aria-labelledby': 'PlanTitle' }),
  };
  const firstFocus = design.controls[0].name;

  // A field: its caption above its input, in the caption's font role; a
  // field described by a message points at it.
  function field(c) {
    const wrapper = make(doc, 'div', { id: `${c.name}_Field`, class: 'field' });
    const caption = make(doc, 'label', { id: `${c.name}_EditLabel`, for: c.name, class: `caption ${c.font}` },
                         c.caption);
    const input = make(doc, 'input', { id: c.name, ...FIELD, value: c.text });
    if (c.describedBy) input.setAttribute('aria-describedby', c.describedBy);
    if (c.name === firstFocus) input.setAttribute('autofocus', '');
    if (c.panel === 'Panel3') wrapper.classList.add('plan-field');
    wrapper.append(caption, input);
    return wrapper;
  }
  // A group of radio items, its caption on its frame.
  function radioGroup(c) {
    const group = make(doc, 'div', { id: c.name, role: 'radiogroup', 'aria-labelledby': `${c.name}_Caption` });
    group.append(make(doc, 'span', { id: `${c.name}_Caption`, class: 'group-caption' }, c.caption));
    design.group.items.forEach((item, index) => {
      const label = make(doc, 'label', { class: 'radio', id: `${c.name}_${index}` });
      const radio = make(doc, 'input', { type: 'radio', name: c.name, value: String(index) });
      if (index === program.itemIndex()) radio.setAttribute('checked', '');
      label.append(radio, doc.createTextNode(item));
      group.append(label);
    });
    return group;
  }
  // A chart: a canvas named by its title and described in words.
  function chart(c) {
    const box = make(doc, 'div', { class: 'chart-box', id: `${c.name}Box` });
    const canvas = make(doc, 'canvas', {
      id: c.name, role: 'img', 'aria-label': c.accessibleName, tabindex: '0',
      'aria-describedby': `${c.name}_Description`,
    });
    const description = make(doc, 'span', { id: `${c.name}_Description`, hidden: '' });
    const band = make(doc, 'div', { id: `${c.name}_Band`, class: 'zoom-band', hidden: '' });
    box.append(canvas, band, description);
    return box;
  }
  // A chart's buttons for zooming without a drag.
  function chartButtons(c) {
    const buttons = make(doc, 'div', {
      id: c.name, role: 'group', 'aria-label': c.accessibleName, class: 'chart-buttons',
    });
    for (const text of design.zoomButtons) buttons.append(make(doc, 'button', { type: 'button' }, text));
    return buttons;
  }
  function checkBox(c) {
    const label = make(doc, 'label', { class: 'check', id: `${c.name}_Label` });
    label.append(make(doc, 'input', { type: 'checkbox', id: c.name }), doc.createTextNode(c.text));
    return label;
  }
  const builders = {
    field,
    radioGroup,
    chart,
    chartButtons,
    checkBox,
    button: (c) => make(doc, 'button', { id: c.name, type: 'button' }, c.text),
    heading: (c) => make(doc, 'h2', { id: c.name, class: 'plan-title' }, c.text),
    message: (c) => make(doc, 'p', { id: c.name, class: 'plan-message', hidden: '' }),
  };
  for (const c of design.controls) {
    const element = builders[c.kind](c);
    place(element, c.box);
    // Its colours by its row, for the style sheet's rules of its kind.
    if (c.textColour) element.style.setProperty('--text-colour', c.textColour);
    if (c.fill) element.style.setProperty('--fill', c.fill);
    panels[c.panel].append(element);
  }
  // The Plan panel's answers: one day's use, then each pattern's name and
  // its rows together, in the order they read, placed by the core with its
  // first answer.
  panels.Panel3.append(make(doc, 'div', { class: 'plan-block', id: 'PlanDayUseBlock' }));
  pageDesign.charts.forEach((_, p) => {
    const block = make(doc, 'div', { class: 'plan-block', id: `PlanBlock${p + 1}` });
    block.append(make(doc, 'h3', { class: 'plan-pattern', id: `PlanPattern${p + 1}` }));
    panels.Panel3.append(block);
  });
  const [panel1, panel2, planPanel] = [panels.Panel1, panels.Panel2, panels.Panel3];

  // The result line, read as one sentence, each value described by its
  // quantity and unit. It is no live region: what is said after an event is
  // said once, whole, by the announcements.
  const line = make(doc, 'p', { id: 'ResultLine' });
  for (const t of design.texts) {
    const span = make(doc, 'span', { id: t.name, class: `text ${t.font}${t.opaque ? ' opaque' : ''}` }, t.text);
    if (t.description) {
      const description = make(doc, 'span', { id: `${t.name}_Description`, hidden: '' }, t.description);
      span.setAttribute('aria-describedby', description.id);
      panel1.append(description);
    }
    line.append(span, doc.createTextNode(' '));
  }
  panel1.append(line);

  // What a screen reader is to hear after an event, in the core's words: one
  // polite region, read whole, that shows nothing on the screen.
  const announcements = make(doc, 'div', {
    id: 'Announcements', role: 'status', 'aria-live': 'polite', 'aria-atomic': 'true', class: 'visually-hidden',
  });
  form.append(panel1, planPanel, panel2, announcements);
  const w = windowOf(doc, pageDesign);
  placeRadioItems(w, program);
  return w;
}

// ---- The line height of the page's fonts, from the font files' own metrics --
// As a canvas measures it: the ascent and the descent, each rounded up.
const FONTS = '/usr/share/fonts/truetype/liberation';
function fontMetrics(file) {
  const data = readFileSync(path.join(FONTS, file));
  const tables = new Map();
  for (let i = 0, n = data.readUInt16BE(4); i < n; i++) {
    const at = 12 + 16 * i;
    tables.set(data.toString('latin1', at, at + 4), data.readUInt32BE(at + 8));
  }
  const head = tables.get('head');
  const hhea = tables.get('hhea');
  // Each character's advance: its glyph by the Unicode cmap (format 4), the
  // glyph's advance by hmtx.
  const advances = new Map();
  const metricCount = data.readUInt16BE(hhea + 34);
  const hmtx = tables.get('hmtx');
  const advanceOf = (glyph) => data.readUInt16BE(hmtx + 4 * Math.min(glyph, metricCount - 1));
  const cmap = tables.get('cmap');
  for (let i = 0, n = data.readUInt16BE(cmap + 2); i < n; i++) {
    const [platform, encoding] = [data.readUInt16BE(cmap + 4 + 8 * i), data.readUInt16BE(cmap + 6 + 8 * i)];
    const table = cmap + data.readUInt32BE(cmap + 8 + 8 * i);
    if (platform !== 3 || encoding !== 1 || data.readUInt16BE(table) !== 4) continue;
    const segments = data.readUInt16BE(table + 6) / 2;
    const ends = table + 14;
    const starts = ends + 2 * segments + 2;
    const deltas = starts + 2 * segments;
    const offsets = deltas + 2 * segments;
    for (let s = 0; s < segments; s++) {
      const [start, end] = [data.readUInt16BE(starts + 2 * s), data.readUInt16BE(ends + 2 * s)];
      const [delta, offset] = [data.readInt16BE(deltas + 2 * s), data.readUInt16BE(offsets + 2 * s)];
      for (let c = start; c <= end && c !== 0xffff; c++) {
        const glyph = offset === 0 ? (c + delta) & 0xffff
          : data.readUInt16BE(offsets + 2 * s + offset + 2 * (c - start));
        if (glyph !== 0) advances.set(c, advanceOf(offset === 0 ? glyph : (glyph + delta) & 0xffff));
      }
    }
  }
  return { units: data.readUInt16BE(head + 18), ascent: data.readInt16BE(hhea + 4),
           descent: -data.readInt16BE(hhea + 6), advances, missing: advanceOf(0) };
}
const metrics = { regular: fontMetrics('LiberationSans-Regular.ttf'), bold: fontMetrics('LiberationSans-Bold.ttf') };
const ascent = (size, bold) => {
  const m = bold ? metrics.bold : metrics.regular;
  return (size * m.ascent) / m.units;
};
const height = (size, bold) => {
  const m = bold ? metrics.bold : metrics.regular;
  return Math.ceil(ascent(size, bold)) + Math.ceil((size * m.descent) / m.units);
};

// ---- The window -----------------------------------------------------------------
// The core with the design's tables, built for this tool beside the page's.
const tools = path.resolve(site, '../core/web');
const { default: createTools } = await import(pathToFileURL(path.join(tools, 'soakmark-site-tools.mjs')));
const core = await createTools({ wasmBinary: readFileSync(path.join(tools, 'soakmark-site-tools.wasm')) });
const design = core.design();
// Widths, as the page measures its texts without kerning: the Plan panel's
// texts wrap at them as the page wraps them.
const width = (size, bold, text) => {
  const m = bold ? metrics.bold : metrics.regular;
  let units = 0;
  for (const c of text) units += m.advances.get(c.codePointAt(0)) ?? m.missing;
  return (units * size) / m.units;
};
const measure = { height, width, ascent, family: familyOf(design) };
const program = new core.Soakmark('.', ',', measure);
program.layoutChanged(true);

// What the page reads of the design, as data in its markup: the names of its
// parts, the one-column layout's query and the message's texts. The page's own core carries no design table.
const named = (kind) => design.controls.filter((c) => c.kind === kind);
const [radioGroup] = named('radioGroup');
const pageDesign = {
  title: design.title,
  messageButton: design.messageButton,
  showDetails: design.showDetails,
  media: { oneColumn: design.media.oneColumn },
  fields: named('field').map(({ name }) => name),
  group: { name: radioGroup.name, items: design.group.items },
  charts: named('chart').map(({ name }) => name),
  texts: design.texts.map(({ name }) => name),
  share: { copied: design.plan.shareCopied, notCopied: design.plan.shareNotCopied },
};
const form = new Element('main');
form.setAttribute('id', 'form2');
const doc = {
  createElement: (tag) => new Element(tag),
  createTextNode: (text) => new Text(text),
  createElementNS: (_, tag) => new Element(tag),
  getElementById: (id) => {
    for (const e of form.walk()) if (e.id === id) return e;
    return null;
  },
};
const w = buildWindow(doc, form, design, pageDesign, program);
const { fields } = w;
const texts = Object.fromEntries(Object.entries(fields).map(([name, field]) => [name, field.attributes.get('value')]));
program.create({ texts, condition: program.itemIndex(), neighbours: false });
// The result line and the Plan panel as the window places them in the
// design's layout, measured with the fonts' own advances as the page
// measures them: one column shows them unplaced all the same, the panel's
// line breaks as spaces.
const { line, plan } = program.layoutChanged(false);
showLine(doc, w, line, { measured: false });
if (plan) showPlan(doc, w, plan);
// The charts as the start-up draws them in the design's layout: each the
// core's scene at its chart's size, as an SVG over the canvas until the page
// paints the canvas (the one-column layout scales it to its chart). Its
// texts stand where a canvas puts them, by the fonts' own ascents.
named('chart').forEach((c, index) => {
  program.chartResized(index, c.box.width, c.box.height);
  const scene = program.scene(index);
  const picture = make(doc, 'svg', {
    id: `${c.name}_Picture`, class: 'first-paint', 'aria-hidden': 'true', viewBox: `0 0 ${scene.width} ${scene.height}`,
    'font-family': measure.family,
  });
  picture.append(...sceneElements(doc, scene, measure));
  const box = doc.getElementById(`${c.name}Box`);
  box.children.unshift(picture);
});
// What only a screen reader reads of the charts and the plan comes with the
// page's own first answer.
for (const e of form.walk()) if (/^(Plan\w+|Chart\d)_Description$/.test(e.id)) e.replaceChildren();

// ---- Into the site -------------------------------------------------------------
// Of the design's look, what the style sheet reads, and the family, which
// the page reads to measure its texts.
const sheet = path.join(site, 'soakmark.css');
// The layouts' media queries, named in the style sheet, come from the core.
const MEDIA = { '(--design-window)': 'design', '(--plan-beside)': 'beside', '(--one-column)': 'oneColumn' };
let style = readFileSync(sheet, 'utf8');
for (const [name, query] of Object.entries(MEDIA)) {
  if (!style.includes(name)) throw new Error(`the style sheet has no layout ${name}`);
  style = style.replaceAll(name, design.media[query]);
}
const read = (entries) => entries.filter(([name]) => name === '--family' || style.includes(`var(${name}`));
const look = designProperties(design);
const rules = [rule(':root', read(Object.entries(look.root))), rule('#form2', read(Object.entries(look.form)))];
for (const e of form.walk()) {
  if (e.properties.size === 0) continue;
  if (!e.id) throw new Error(`a placed <${e.tag}> without an id`);
  rules.push(rule(`#${e.id}`, e.properties));
}
const page = path.join(site, 'index.html');
const empty = /(<main id="form2"[^>]*>)(<\/main>)/;
const source = readFileSync(page, 'utf8');
if (!empty.test(source)) throw new Error('index.html has no empty <main id="form2">');
const data = `<script type="application/json" id="Design">${JSON.stringify(pageDesign).replace(/</g, '\\u003c')}</script>`;
const moduleTag = '<script type="module" src="app.mjs"></script>';
if (!source.includes(moduleTag)) throw new Error('index.html has no main module');
// The early script runs inline, first in the head, before the style (a
// script after a linked style sheet would wait for it), allowed by the
// policy through its hash alone.
const early = (await minifyScript(readFileSync(new URL('../site/early.js', import.meta.url), 'utf8'), { module: false })).trim();
const policy = /(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src 'self')/;
if (!policy.test(source)) throw new Error('index.html has no policy');
const written = source.replace(empty, (_, open, close) => open + form.children.map(html).join('') + close)
  .replace(policy, `$1 ${hashSource(early)}`)
  .replace('<link rel="manifest"', `<script>${early}</script>\n<link rel="manifest"`)
  .replace(moduleTag, `${data}\n${moduleTag}`);
// The style sheet, with the places, goes into the document itself: the
// first paint then waits for no second file.
writeFileSync(page, withStyle(written, `${style.trimEnd()}\n${rules.join('\n')}\n`));
rmSync(sheet);
console.log(`Wrote the window into ${path.basename(page)}, its style sheet and places with it`);
