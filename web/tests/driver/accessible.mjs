// Role and accessible name, computed in the page, for the engines whose
// automation cannot ask the browser's own accessibility tree. It covers what
// the pages use (the ARIA role attribute, the implicit roles of HTML's
// elements, aria-labelledby, aria-label, <label>, alt, title and the text
// inside), not every rule of the ARIA name computation.
//
// pageAccessible() runs inside the page: the adapters send its source there
// and call the functions it returns. It must not use anything from outside.
export function pageAccessible() {
  const norm = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
  const NAME_FROM_CONTENT = new Set([
    'button', 'link', 'heading', 'cell', 'columnheader', 'rowheader', 'checkbox', 'radio',
    'switch', 'tab', 'menuitem', 'menuitemcheckbox', 'menuitemradio', 'option', 'treeitem',
    'tooltip', 'row', 'gridcell',
  ]);
  const TEXT_INPUTS = new Set(['', 'text', 'email', 'tel', 'url', 'password']);
  const INPUT_ROLES = {
    button: 'button', submit: 'button', reset: 'button', image: 'button', checkbox: 'checkbox',
    radio: 'radio', range: 'slider', number: 'spinbutton', search: 'searchbox',
  };
  const TAG_ROLES = {
    BUTTON: 'button', TEXTAREA: 'textbox', H1: 'heading', H2: 'heading', H3: 'heading',
    H4: 'heading', H5: 'heading', H6: 'heading', UL: 'list', OL: 'list', LI: 'listitem',
    NAV: 'navigation', MAIN: 'main', HEADER: 'banner', FOOTER: 'contentinfo', DIALOG: 'dialog',
    TABLE: 'table', TR: 'row', TD: 'cell', TH: 'columnheader', OUTPUT: 'status',
    FIELDSET: 'group', ARTICLE: 'article', PROGRESS: 'progressbar', METER: 'meter', P: 'paragraph',
    FIGURE: 'figure', OPTION: 'option', DETAILS: 'group', SUMMARY: 'button', ASIDE: 'complementary',
    HR: 'separator', CANVAS: null,
  };

  function role(el) {
    const explicit = norm(el.getAttribute('role')).split(' ')[0];
    if (explicit) return explicit;
    const tag = el.tagName;
    if (tag === 'INPUT') {
      const type = (el.getAttribute('type') ?? '').toLowerCase();
      if (TEXT_INPUTS.has(type)) return el.hasAttribute('list') ? 'combobox' : 'textbox';
      return INPUT_ROLES[type] ?? null;
    }
    if (tag === 'A' || tag === 'AREA') return el.hasAttribute('href') ? 'link' : null;
    if (tag === 'IMG') return el.getAttribute('alt') === '' ? 'presentation' : 'img';
    if (tag === 'SELECT') return el.multiple || el.size > 1 ? 'listbox' : 'combobox';
    if (tag === 'SECTION') return el.hasAttribute('aria-label') || el.hasAttribute('aria-labelledby') ? 'region' : null;
    if (tag === 'FORM') return el.hasAttribute('aria-label') || el.hasAttribute('aria-labelledby') ? 'form' : null;
    return TAG_ROLES[tag] ?? null;
  }

  function hidden(el) {
    if (el.closest('[hidden], [aria-hidden="true"]')) return true;
    return el.checkVisibility ? !el.checkVisibility({ visibilityProperty: true }) : false;
  }

  function textOf(node) {
    if (node.nodeType === Node.TEXT_NODE) return node.data;
    if (node.nodeType !== Node.ELEMENT_NODE || hidden(node)) return '';
    if (node.tagName === 'INPUT') {
      // A control inside a label: a text field gives its value, a button its
      // caption, a radio or checkbox nothing.
      const type = (node.getAttribute('type') ?? '').toLowerCase();
      if (type === 'radio' || type === 'checkbox' || type === 'hidden') return '';
      return node.value;
    }
    if (node.tagName === 'TEXTAREA') return node.value;
    if (node.tagName === 'IMG') return node.getAttribute('alt') ?? '';
    const label = node.getAttribute('aria-label');
    if (label && norm(label)) return label;
    const parts = [...(node.shadowRoot ?? node).childNodes].map(textOf);
    const display = getComputedStyle(node).display;
    return display === 'inline' || display === 'contents' ? parts.join('') : ` ${parts.join('')} `;
  }

  function name(el) {
    const labelledBy = norm(el.getAttribute('aria-labelledby'));
    if (labelledBy) {
      const root = el.getRootNode();
      const text = labelledBy.split(' ').map((id) => root.getElementById?.(id) ?? document.getElementById(id))
        .filter(Boolean).map((ref) => norm(textOf(ref))).join(' ');
      if (norm(text)) return norm(text);
    }
    const label = norm(el.getAttribute('aria-label'));
    if (label) return label;
    if (el.labels && el.labels.length) return norm([...el.labels].map(textOf).join(' '));
    if (el.tagName === 'IMG') return norm(el.getAttribute('alt'));
    if (el.tagName === 'INPUT' && ['button', 'submit', 'reset'].includes(el.type)) {
      return norm(el.value || (el.type === 'submit' ? 'Submit' : el.type === 'reset' ? 'Reset' : ''));
    }
    if (el.tagName === 'FIELDSET') {
      const legend = el.querySelector(':scope > legend');
      if (legend) return norm(textOf(legend));
    }
    if (NAME_FROM_CONTENT.has(role(el))) {
      const text = norm(textOf(el));
      if (text) return text;
    }
    return norm(el.getAttribute('title'));
  }

  function* elements(root) {
    for (const el of root.querySelectorAll('*')) {
      yield el;
      if (el.shadowRoot) yield* elements(el.shadowRoot);
    }
  }

  // want: { role, name } where name is a string or { source, flags } for a RegExp.
  function matches(el, want) {
    if (hidden(el) || role(el) !== want.role) return false;
    if (want.name === undefined || want.name === null) return true;
    const actual = name(el);
    return typeof want.name === 'string'
      ? actual === norm(want.name)
      : new RegExp(want.name.source, want.name.flags).test(actual);
  }

  // Within root (an element or the document), not counting root itself.
  function findAll(want, root = document) {
    return [...elements(root ?? document)].filter((el) => matches(el, want));
  }

  function focused() {
    let el = document.activeElement;
    while (el && el.shadowRoot && el.shadowRoot.activeElement) el = el.shadowRoot.activeElement;
    if (!el || el === document.body || el === document.documentElement) return null;
    return el;
  }

  return { role, name, findAll, focused, describe: (el) => (el ? { role: role(el), name: name(el) } : null) };
}

// ARIA 1.3 synonyms that some engines report in place of the role the tests
// use: find() and focused() speak of the tests' role.
export const ROLE_SYNONYMS = { image: 'img' };
export const canonicalRole = (role) => ROLE_SYNONYMS[role] ?? role;

// The name argument of find(): a string, or a RegExp made sendable.
export function wireName(name) {
  return name instanceof RegExp ? { source: name.source, flags: name.flags } : name;
}

export function describeWanted(role, name) {
  return name === undefined ? `role=${role}` : `role=${role} name=${name instanceof RegExp ? name : JSON.stringify(name)}`;
}
