// The toolchain smoke page in each engine: the module loads under the page's
// Content-Security-Policy, strings cross both ways, a C++ exception comes
// back as data, and nothing is logged or thrown.
import { execFileSync } from 'node:child_process';
import path from 'node:path';

let base;

export async function before({ root, serve }) {
  execFileSync('bash', [path.join(root, 'web/tests/smoke/build.sh')], { stdio: ['ignore', 'ignore', 'inherit'] });
  base = await serve('build/web/smoke/site');
}

async function expectResult(page, text) {
  const result = await page.find('status', undefined);
  const deadline = Date.now() + 5000;
  let shown;
  while (Date.now() < deadline) {
    shown = await page.text(result);
    if (shown === text) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`result shows ${JSON.stringify(shown)}, expected ${JSON.stringify(text)}`);
}

function expectQuiet(messages, errors) {
  if (messages.length) throw new Error(`console: ${JSON.stringify(messages)}`);
  if (errors.length) throw new Error(`page errors: ${JSON.stringify(errors)}`);
}

export default [
  {
    name: 'squares through C++, reports a C++ exception as text, logs nothing',
    options: { width: 800, height: 500, language: 'en-US' },
    async run(page, ctx) {
      await page.goto(base);
      const status = await page.evaluate(async () => {
        const status = document.getElementById('status');
        for (let i = 0; i < 100 && status.textContent.startsWith('Loading'); i++) {
          await new Promise((r) => setTimeout(r, 50));
        }
        return status.textContent;
      });
      if (status !== 'Hello, WebAssembly! Significand: 64 bits.') {
        throw new Error(`status: ${status}; console: ${JSON.stringify(await page.consoleMessages())}`
          + `; page errors: ${JSON.stringify(await page.pageErrors())}`);
      }

      const field = await page.find('textbox', 'Number');
      const square = await page.find('button', 'Square');
      await page.type(field, '6.5');
      await page.click(square);
      await expectResult(page, '42.25');

      // Not a number: the exception thrown in C++ comes back as the message,
      // with the typed text passed through as UTF-8 both ways.
      await page.evaluate(() => { document.getElementById('number').value = ''; });
      await page.type(field, 'x½');
      await page.press('Enter');
      await expectResult(page, '“x½” is not a number');
      const focused = await page.focused();
      if (focused?.role !== 'textbox' || focused?.name !== 'Number') {
        throw new Error(`focus is on ${JSON.stringify(focused)}, not the Number field`);
      }

      await page.evaluate(() => { document.getElementById('number').value = ''; });
      await page.paste(field, '1.5');
      await page.click(square);
      await expectResult(page, '2.25');

      await page.screenshot(ctx.artifact('smoke.png'));
      expectQuiet(await page.consoleMessages(), await page.pageErrors());
      const wasm = (await page.requests()).find((r) => r.url.endsWith('/smoke.wasm'));
      if (!wasm) throw new Error('the page never fetched smoke.wasm');
    },
  },
];
