// The page's style sheet stands in its document, in its head, so that the
// first paint waits for no second file; the policy allows that one style
// element by the hash of its text, never by 'unsafe-inline'. The site's
// build writes it (markup.mjs); tests and benchmarks that change the style
// of a copy of the site write it again here, with its hash.
import { createHash } from 'node:crypto';

const policy = /(<meta http-equiv="Content-Security-Policy" content="[^"]*style-src 'self')(?: 'sha256-[A-Za-z0-9+/=]+')?/;
const inlined = /<style>([\s\S]*?)<\/style>/;
const linked = '<link rel="stylesheet" href="soakmark.css">';

// The policy's source for an inline script's or style's text.
export const hashSource = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

// The document with `css` as its style, in place of its linked style sheet
// or its style of before.
export function withStyle(html, css) {
  if (css.includes('</')) throw new Error('a style sheet that would end its style element');
  if (!policy.test(html)) throw new Error('the document has no policy with style-src \'self\'');
  const element = `<style>${css}</style>`;
  let out;
  if (inlined.test(html)) out = html.replace(inlined, () => element);
  else if (html.includes(linked)) out = html.replace(linked, () => element);
  else throw new Error('the document has no style sheet');
  return out.replace(policy, (_, head) => `${head} ${hashSource(css)}`);
}

// The style the document holds.
export function styleOf(html) {
  const found = inlined.exec(html);
  if (!found) throw new Error('the document has no style element');
  return found[1];
}
