// The printed page, read back as a user would: Chromium prints the page to
// a PDF (its print events do not fire there, so the page keeps the printed
// page ready after each answer), whose text holds every input with its
// caption and every figure of the calculation shown, on one sheet; a
// picture of it is left to be looked at. Print is a button of the Plan
// panel, after Share.
import { execFileSync } from 'node:child_process';
import { waitFor } from '../driver/processes.mjs';
import { Checks, fill, finish, openPage, prepareSite, recalculate } from './site.mjs';

export const before = prepareSite;

const pdfText = (file) => execFileSync('pdftotext', ['-raw', file, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
const pdfInfo = (file) => execFileSync('pdfinfo', [file], { encoding: 'utf8' });

// The printed page kept ready for what the window shows now.
const printedFor = (page, text) => waitFor(() => page.evaluate((t) => document.getElementById('PrintPage')?.textContent.includes(t), text),
  { timeout: 5000, what: `the printed page to show ${text}` });

export default [
  ...[
    // The start-up calculation, as the page opens.
    {
      language: 'en-GB', format: 'A4', paper: /595(\.\d+)? x 842(\.\d+)? pts \(A4\)/, link: '', condition: 'moist',
      wanted: ['Emitter Application Rate (l/h) 2', 'Show neighbouring emitters not shown',
        'You have applied: 13 mm or 10 litres/emitter or 0.13 Ml/ha', "One day's use 2 h 15 min",
        'Schedule to 600 mm every 6 days for 13 h 30 min every day for 2 h 15 min'],
    },
    // A link's calculation.
    {
      language: 'en-US', format: 'Letter', paper: /612 x 792 pts \(letter\)/, link: 'rate=20&soil=dry&neighbours=yes',
      condition: 'dry',
      wanted: ['Emitter Application Rate (l/h) 20', 'Show neighbouring emitters shown',
        'You have applied: 133 mm or 100 litres/emitter or 1.3 Ml/ha', "One day's use 14 min",
        'Schedule to 600 mm every 8 days for 1 h 48 min every day for 14 min'],
    },
  ].map(({ language, format, paper, link, condition, wanted }) => ({
    name: `printed for ${language}: one sheet with every input and every figure of the calculation shown`,
    needs: ['pdf'],
    options: { language },
    async run(page, ctx) {
      const checks = new Checks();
      await openPage(page, link);
      // The date as the test sets it; the page writes the printed page anew
      // after the next answer.
      await page.evaluate(() => { Date.prototype.toLocaleDateString = () => '14 December 2026'; });
      await page.click(await page.find('radio', condition === 'dry' ? 'moist' : 'dry'));
      await page.click(await page.find('radio', condition));
      await printedFor(page, '14 December 2026');
      const file = ctx.artifact(`printed-${language}.pdf`);
      await page.pdf(file, format);
      // The layout is the region's paper's.
      checks.equal(await page.evaluate(() => document.getElementById('PrintPage').getAttribute('viewBox')),
                   format === 'A4' ? '0 0 595 842' : '0 0 612 792', 'the layout\'s paper');
      const info = pdfInfo(file);
      checks.true(/Pages:\s+1\n/.test(info), `one page: ${info}`);
      checks.true(paper.test(info), `the paper: ${info}`);
      const text = pdfText(file);
      for (const w of [
        'Soakmark 14 December 2026', 'Specify duration of irrigation (h) 5', 'Distance between Laterals (m) 1.5',
        'Emitter Spacing along Laterals (m) 0.5', `Initial soil water conditions ${condition}`, 'Depth to wet (mm) 600',
        'Crop water use (mm/day) 6', 'Wide Pattern', 'Narrow Pattern', 'Radius (mm)', 'Plan', 'Wide pattern Narrow pattern',
        ...wanted,
      ]) checks.true(text.includes(w), `the printed page says ${w}`);
      // Every value of the Plan panel, as the window shows it.
      const values = await page.evaluate(() => [...document.querySelectorAll('#Panel3 .plan-value')]
        .map((v) => (v.title || v.textContent).replace(/\s+/g, ' ').trim()));
      checks.true(values.length >= 17, `the panel's values: ${values.length}`);
      for (const value of values) checks.true(text.includes(value), `the printed page holds ${value}`);
      execFileSync('pdftoppm', ['-r', '60', '-png', '-singlefile', file, file.replace(/\.pdf$/, '')]);
      await finish(page, checks);
    },
  })),
  {
    name: 'the printed page follows each calculation; Print sits after Share and prints',
    async run(page) {
      const checks = new Checks();
      await openPage(page);
      await fill(page, 'AppRate', '4');
      await recalculate(page);
      await printedFor(page, 'You have applied: 27 mm');
      checks.equal(await page.evaluate(() => getComputedStyle(document.getElementById('PrintPage')).display), 'none', 'on the screen');
      const share = await page.find('button', 'Share');
      await page.callOn(share, '(el) => el.focus()', []);
      await page.press('Tab');
      checks.equal(await page.focused(), { role: 'button', name: 'Print' }, 'Tab after Share');
      // The browser's print dialog stands in a test for what it would print.
      await page.evaluate(() => { window.print = () => { window.printed = document.getElementById('PrintPage').textContent; }; });
      await page.press('Enter');
      await waitFor(() => page.evaluate(() => window.printed !== undefined), { timeout: 3000, what: 'Print to print' });
      checks.true(await page.evaluate(() => window.printed.includes('Emitter Application Rate (l/h)4')), 'what Print printed');
      await finish(page, checks);
    },
  },
];
