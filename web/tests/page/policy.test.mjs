// The page's safety: a strict Content-Security-Policy in its head, no code
// written inline but what the policy allows by its hash, no style inline,
// nothing asked of any other origin, and nothing written to the console from
// the first byte on. Every other page test also ends with the console and
// request checks (site.mjs, finish()).
import { createHash } from 'node:crypto';
import { Checks, fill, finish, openPage, prepareSite, recalculate, closeDialog, awaitDialog } from './site.mjs';

export const before = prepareSite;

// The directives of a policy's text: name -> list of sources.
function directives(policy) {
  return Object.fromEntries(policy.split(';').map((d) => d.trim()).filter(Boolean).map((d) => {
    const [name, ...sources] = d.split(/\s+/);
    return [name.toLowerCase(), sources];
  }));
}

// The policy's source for an inline text, worked out here apart from the build.
const sourceHash = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

export default [
  {
    name: 'a strict Content-Security-Policy, and nothing inline that it would have to allow',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      const found = await page.evaluate(() => ({
        policies: [...document.querySelectorAll('meta[http-equiv]')]
          .filter((m) => m.httpEquiv.toLowerCase() === 'content-security-policy').map((m) => m.content),
        inHead: Boolean(document.head.querySelector('meta[http-equiv="Content-Security-Policy"]')),
        // A data block (JSON the page reads) is never run, so the policy has
        // nothing to allow for it; any other inline script needs its hash.
        inlineScripts: [...document.scripts].filter((s) => !s.src && s.type !== 'application/json').map((s) => s.text),
        dataBlocks: [...document.scripts].filter((s) => s.type === 'application/json').map((s) => {
          try { JSON.parse(s.textContent); return 'json'; } catch { return 'not json'; }
        }),
        handlers: [...document.querySelectorAll('*')].flatMap((el) => [...el.attributes]
          .filter((a) => /^on/i.test(a.name)).map((a) => `${el.tagName}[${a.name}]`)),
        inlineStyles: [...document.querySelectorAll('style')].map((s) => s.textContent),
      }));
      if (checks.equal(found.policies.length, 1, 'policies in meta tags')) {
        const policy = directives(found.policies[0]);
        const script = policy['script-src'] ?? policy['default-src'] ?? [];
        checks.true(script.includes("'self'") && script.includes("'wasm-unsafe-eval'"), `script-src: ${script.join(' ')}`);
        for (const [name, sources] of Object.entries(policy)) {
          for (const bad of ["'unsafe-inline'", "'unsafe-eval'", '*', 'data:', 'http:', 'https:']) {
            if (name.includes('script') || name.includes('style') || name === 'default-src') {
              checks.true(!sources.includes(bad), `${name} allows ${bad}`);
            }
          }
        }
        checks.equal(policy['object-src'], ["'none'"], 'object-src');
        checks.equal(policy['base-uri'], ["'none'"], 'base-uri');
        checks.true(policy['default-src'] || policy['script-src'], 'a default-src or script-src');
      }
      checks.true(found.inHead, 'the policy stands in the head');
      const allowed = directives(found.policies[0] ?? '')['script-src'] ?? [];
      for (const text of found.inlineScripts) {
        const hash = sourceHash(text);
        checks.true(allowed.includes(hash), `an inline script allowed by its hash ${hash}: ${text.slice(0, 60)}…`);
      }
      checks.true(found.dataBlocks.every((d) => d === 'json'), `data blocks: ${found.dataBlocks.join(', ')}`);
      checks.equal(found.handlers, [], 'event handler attributes');
      // The style sheet stands in the head, allowed by its hash.
      const styles = directives(found.policies[0] ?? '')['style-src'] ?? [];
      checks.equal(found.inlineStyles.length, 1, 'style elements');
      for (const text of found.inlineStyles) {
        const hash = sourceHash(text);
        checks.true(styles.includes(hash), `the style element allowed by its hash ${hash}`);
      }
      await finish(page, checks);
    },
  },
  {
    name: 'a whole session asks nothing of another origin and logs nothing, from the first byte on',
    needs: ['consoleMessages', 'pageErrors'],
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      // A bit of everything: a calculation, a message, a zoom.
      await fill(page, 'AppRate', '20');
      await recalculate(page);
      await fill(page, 'AppRate', 'x');
      await recalculate(page);
      if (await awaitDialog(page, { timeout: 2000 })) await closeDialog(page, 'Escape');
      const chart = await page.find('img', 'Narrow Pattern');
      await page.callOn(chart, '(el) => el.focus()', []);
      await page.press('+');
      await page.press('ArrowDown');
      const requests = await page.requests();
      checks.true(requests.some((r) => /\/soakmark\.wasm$/.test(r.url)), 'the page fetched its WebAssembly');
      await finish(page, checks);
    },
  },
];
