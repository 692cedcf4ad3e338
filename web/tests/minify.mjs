// The minifier of the style sheet and of the icon (web/tools/minify.mjs):
// what it takes out must never change what a rule or a drawing means. Each
// case is a piece of source as the site writes it and what the page gets.
//   node --test web/tests/minify.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { minifyCss, minifySvg } from '../tools/minify.mjs';

const CASES = [
  ['layout and the last semicolon go', 'a {\n  color: red;\n  margin: 0;\n}\n', 'a{color:red;margin:0}'],
  ['comments go, between rules and inside them', '/* x */\na { /* y */ color: red; }\n/* z */', 'a{color:red}'],
  ['a descendant combinator stays', '.link:not(.ready) :is(.a, .b) {\n  visibility: hidden;\n}', '.link:not(.ready) :is(.a,.b){visibility:hidden}'],
  ['a child combinator loses its spaces', '.a > .b { top: 0; }', '.a>.b{top:0}'],
  ['calc keeps the spaces its operators need', 'a { width: calc(100% - 66px); height: calc(2 * var(--h)); }',
    'a{width:calc(100% - 66px);height:calc(2 * var(--h))}'],
  ['values keep one space between them', 'a {\n  box-shadow: inset 1px 1px 0 var(--l),\n    inset -1px -1px 0 var(--d);\n}',
    'a{box-shadow:inset 1px 1px 0 var(--l),inset -1px -1px 0 var(--d)}'],
  ['strings are kept whole, comments and quotes in them too', 'a::before { content: "a  /* b */ ; }"; font-family: \'X  Y\'; }',
    'a::before{content:"a  /* b */ ; }";font-family:\'X  Y\'}'],
  ['a media query keeps its words apart', '@media (--one-column) and (min-height: 10px) {\n  a { top: 0; }\n}',
    '@media (--one-column) and (min-height:10px){a{top:0}}'],
  ['!important joins its value', 'a { top: 0 !important; }', 'a{top:0!important}'],
  ['an empty block stays a block', 'a { }', 'a{}'],
];

for (const [name, source, expected] of CASES) {
  test(name, () => assert.equal(minifyCss(source), `${expected}\n`));
}

test('a comment without its end is refused', () => {
  assert.throws(() => minifyCss('a { top: 0; } /* open'), /a comment without its end/);
});

// The icon's drawing: comments and layout go, every attribute stays.
const SVG_CASES = [
  ['comments and the layout between tags go',
    '<svg>\n  <!-- a drop -->\n  <path d="M 1 2"\n        fill="#000"/>\n</svg>\n', '<svg><path d="M 1 2" fill="#000"/></svg>'],
  ['a value keeps its spaces, one each', '<path d="M 32 4  C 32 4 23.5 14"/>', '<path d="M 32 4 C 32 4 23.5 14"/>'],
  ['an empty tag closes without a space', '<rect x="2" />', '<rect x="2"/>'],
];
for (const [name, source, expected] of SVG_CASES) {
  test(`drawing: ${name}`, () => assert.equal(minifySvg(source), `${expected}\n`));
}

test('a drawing with text, or with a comment without its end, is refused', () => {
  assert.throws(() => minifySvg('<svg><text>a  b</text></svg>'), /keeps its spaces/);
  assert.throws(() => minifySvg('<svg><!-- open</svg>'), /a comment without its end/);
});
