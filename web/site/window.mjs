// The window in the page's markup. The site's build writes it from the
// core's design (web/tools/markup.mjs, on a document of its own, with the
// start-up answer in it), so that the first paint needs no script and the
// first field has the focus while the page is still loading; the page then
// finds it again (windowOf) and shows each answer of the core in it, as the
// build did the first. Every place, text and name comes from the design.

export function make(doc, tag, attributes = {}, text) {
  const element = doc.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

// The places the build wrote, as the style sheet's rules by their elements'
// ids (the page's policy allows no inline style in the markup); read once,
// not from the computed style, which would have the engine work out the
// style of the window after each place set.
let built;
// A place an element already has, set by the page or written by the build,
// is left alone: the engine would work out its style and lay it out again
// for it.
function setPlace(element, name, pixels) {
  const value = `${pixels}px`;
  built ??= new Map([...globalThis.document?.styleSheets[0]?.cssRules ?? []].map((r) => [r.selectorText, r.style]));
  const now = element.style.getPropertyValue(name) || built.get(`#${element.id}`)?.getPropertyValue(name);
  if (now !== value) element.style.setProperty(name, value);
}
// Places an element at a box of the design (CSS pixels within its panel);
// without a width, the engine's own width stands.
export function place(element, box, { width = true } = {}) {
  element.classList.add('design');
  setPlace(element, '--left', box.left);
  setPlace(element, '--top', box.top);
  if (width) setPlace(element, '--width', box.width);
  setPlace(element, '--height', box.height);
}

const rowId = (name, p) => `${name}${p === 0 ? 'Wide' : 'Narrow'}`;

// The soil water items at the places the core gives them.
export function placeRadioItems(w, program) {
  const boxes = program.radioItems();
  w.radioLabels.forEach((label, index) => place(label, boxes[index]));
}

// The window's parts as the page uses them, found by their names.
export function windowOf(doc, design) {
  const byId = (id) => doc.getElementById(id);
  const fields = Object.fromEntries(design.fields.map((name) => [name, byId(name)]));
  const { group } = design;
  const controls = { ...fields, RecalcButton: byId('RecalcButton'), [group.name]: byId(group.name),
                     Neighbours: byId('Neighbours') };
  const items = group.items.map((_, i) => byId(`${group.name}_${i}`));
  return {
    form: byId('form2'),
    panel2: byId('Panel2'),
    planPanel: byId('Panel3'),
    fields,
    controls,
    radios: items.map((label) => label.children[0]),
    radioLabels: items,
    charts: design.charts.map((name, index) => ({
      index,
      canvas: byId(name),
      picture: byId(`${name}_Picture`),
      description: byId(`${name}_Description`),
      band: byId(`${name}_Band`),
      buttons: [...byId(`${name}View`).children],
    })),
    lineTexts: Object.fromEntries(design.texts.map((name) => [name, byId(name)])),
    depthMessage: byId('DepthMessage'),
    useMessage: byId('UseMessage'),
    dayUseBlock: byId('PlanDayUseBlock'),
    neighbours: byId('Neighbours'),
    share: byId('Share'),
    shareStatus: byId('ShareStatus'),
    print: byId('PrintButton'),
    planBlocks: design.charts.map((_, p) => byId(`PlanBlock${p + 1}`)),
    planHeadings: design.charts.map((_, p) => byId(`PlanPattern${p + 1}`)),
    announcements: byId('Announcements'),
  };
}

// A text shortened on the screen, whole in its tooltip and for a screen
// reader; what the element already shows is left alone.
function showShortened(doc, element, shown, whole) {
  if (element.title === whole && element.firstChild?.textContent === shown) return;
  element.replaceChildren(make(doc, 'span', { 'aria-hidden': 'true' }, shown),
                          make(doc, 'span', { class: 'visually-hidden' }, whole));
  element.title = whole;
}

// The result line as the core placed it: shortened texts on the screen are
// whole in their tooltips and for a screen reader. Where the core measured
// with other advances than the engine's own (`measured` false: the site's
// build), a text as wide as its text keeps the engine's width, which may
// differ by a pixel or two on bold texts, so that it is never cut.
export function showLine(doc, w, placedTexts, { measured = true } = {}) {
  for (const text of placedTexts) {
    const span = w.lineTexts[text.name];
    if (text.shortened) {
      showShortened(doc, span, text.shown, text.whole);
    } else {
      if (span.childElementCount > 0 || span.textContent !== text.shown) span.textContent = text.shown;
      span.removeAttribute('title');
    }
    place(span, text.box, { width: measured || !text.sizedByText });
  }
}

export function showDescriptions(w, descriptions) {
  w.charts.forEach((chart, i) => {
    if (chart.description.textContent !== descriptions[i]) chart.description.textContent = descriptions[i];
  });
}

// The planner's answers: a caption and a value a row, the value described by
// what it answers, each where the core placed it; a caption the core shows
// once stands hidden in the other pattern's column. Shortened or wrapped
// values are whole in their tooltips and for a screen reader.
function showPlanRow(doc, block, id, row) {
  let value = doc.getElementById(id);
  let caption;
  let description;
  if (value) {
    caption = doc.getElementById(`${id}_Caption`);
    description = doc.getElementById(`${id}_Description`);
  } else {
    caption = make(doc, 'span', { class: 'plan-caption', id: `${id}_Caption` });
    value = make(doc, 'span', { class: 'plan-value', id, 'aria-describedby': `${id}_Description` });
    description = make(doc, 'span', { id: `${id}_Description`, hidden: '' });
    block.append(caption, value, description);
  }
  place(caption, row.captionBox);
  place(value, row.valueBox);
  // A caption shown once is the other column's; one column, where the
  // patterns stand under each other, shows it whole (the style sheet).
  const repeated = row.caption === '';
  caption.classList.toggle('repeated', repeated);
  const captionText = repeated ? row.wholeCaption : row.caption;
  if (caption.textContent !== captionText) caption.textContent = captionText;
  if (row.value === row.wholeValue) {
    if (value.childElementCount > 0 || value.textContent !== row.value) value.textContent = row.value;
    value.removeAttribute('title');
  } else {
    showShortened(doc, value, row.value, row.wholeValue);
  }
  if (description.textContent !== row.description) description.textContent = row.description;
}

export function showPlan(doc, w, plan) {
  for (const [message, text] of [[w.depthMessage, plan.depthMessage], [w.useMessage, plan.useMessage]]) {
    message.hidden = text === null;
    if (message.textContent !== (text ?? '')) message.textContent = text ?? '';
  }
  showPlanRow(doc, w.dayUseBlock, plan.dayUse.name, plan.dayUse);
  plan.patterns.forEach((pattern, p) => {
    const heading = w.planHeadings[p];
    if (heading.textContent !== pattern.name) heading.textContent = pattern.name;
    place(heading, pattern.headingBox);
    pattern.rows.forEach((row) => showPlanRow(doc, w.planBlocks[p], rowId(row.name, p), row));
  });
}
