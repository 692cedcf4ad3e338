// The core's WebAssembly bindings in Node, for what the page cannot enter:
// items and charts that do not exist, view changes that cannot be resolved,
// texts of ten megabytes, separators of several bytes, and result lines
// measured with absurd widths.
//   node --test web/tests/core/bindings.mjs
// It loads build/web/site/soakmark.js, building the site first when it is
// missing or older than its sources.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { ensureBuilt } from '../page/site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..', '..');
const site = path.join(root, 'build/web/site');

let core;
before(async () => {
  ensureBuilt(root);
  const { default: createSoakmark } = await import(pathToFileURL(path.join(site, 'soakmark.js')));
  // The module is built for the browser: it gets its WebAssembly handed in.
  core = await createSoakmark({ wasmBinary: readFileSync(path.join(site, 'soakmark.wasm')) });
});

const POINT = ['.', ','];
const DESIGN = ['2', '5', '0.5', '1.5'];
// Text sizes as a page would measure them, roughly: 7 px a character.
const chartMeasure = { width: (style, text) => [...text].length * 6, height: () => 13 };
const lineMeasure = (width = (font, text) => [...text].length * 7, height = 13) => ({ width, height: () => height });

// A program after its start-up calculation, with both charts drawn once.
function started() {
  const program = new core.Soakmark(...POINT);
  program.formCreate(...DESIGN, ...POINT);
  for (const chart of [0, 1]) program.scene(chart, 265, 337, chartMeasure);
  return program;
}

function snapshot(program) {
  return { results: program.results(), descriptions: program.descriptions(), item: program.itemIndex() };
}

describe('items and charts that do not exist', () => {
  test('a soil condition out of range runs nothing', () => {
    const program = started();
    const before = snapshot(program);
    for (const index of [-1, 3, 1000, -2147483648]) {
      const answer = program.iniHeadClick(index);
      assert.deepEqual(answer.results, [], `item ${index}`);
      assert.equal(answer.frontsDrawn, false, `item ${index}`);
      assert.equal(answer.message, null, `item ${index}`);
      assert.deepEqual(snapshot(program), before, `item ${index}`);
    }
    program.delete();
  });

  test('a chart out of range draws nothing and changes nothing', () => {
    const program = started();
    const before = snapshot(program);
    for (const chart of [-1, 2, 99]) {
      assert.equal(program.scene(chart, 265, 337, chartMeasure), null, `scene of chart ${chart}`);
      assert.equal(program.leftDrag(chart, 10, 10, 200, 200), null, `leftDrag on chart ${chart}`);
      assert.equal(program.scroll(chart, 10, 10), null, `scroll on chart ${chart}`);
      assert.equal(program.zoom(chart, 0.5), null, `zoom on chart ${chart}`);
      assert.equal(program.zoomAt(chart, 100, 100, 0.5), null, `zoomAt on chart ${chart}`);
      assert.equal(program.pan(chart, 0.1, 0), null, `pan on chart ${chart}`);
      assert.equal(program.fullView(chart), null, `fullView on chart ${chart}`);
      assert.equal(program.zoomed(chart), false, `zoomed of chart ${chart}`);
    }
    assert.deepEqual(snapshot(program), before);
    assert.equal(program.zoomed(0) || program.zoomed(1), false);
    program.delete();
  });

  test('a radio group of no items has no item places', () => {
    assert.equal(core.radioItem(193, 129, 15, 0, 0), null);
    assert.equal(core.radioItem(193, 129, 15, 0, -3), null);
  });
});

describe('view changes that cannot be resolved leave a view that can be drawn and described', () => {
  const UNREADABLE = /\?|NaN|Infinity/;

  // Each change, from the start-up view of the wide chart.
  const CHANGES = [
    ['a zoom by no factor', (p) => p.zoom(0, 0)],
    ['a zoom by a negative factor', (p) => p.zoom(0, -1)],
    ['a zoom by NaN', (p) => p.zoom(0, NaN)],
    ['a zoom by infinity', (p) => p.zoom(0, Infinity)],
    ['a pan by NaN', (p) => p.pan(0, NaN, 0)],
    ['a pan by infinity', (p) => p.pan(0, Infinity, 0)],
    ['a pinch at NaN', (p) => p.zoomAt(0, NaN, 0, 0.5)],
    ['a left drag from NaN', (p) => p.leftDrag(0, NaN, NaN, 200, 200)],
    ['a scroll by NaN', (p) => p.scroll(0, NaN, 0)],
    ['a scroll by infinity', (p) => p.scroll(0, Infinity, 0)],
    ['a scroll by 1e308 both ways', (p) => p.scroll(0, 1e308, 1e308)],
    ['zooming out until the view stops growing', (p) => { for (let i = 0; i < 5000 && p.zoom(0, 2) !== null; i++); }],
    ['zooming in until the view stops shrinking', (p) => { for (let i = 0; i < 5000 && p.zoom(0, 0.5) !== null; i++); }],
  ];

  for (const [what, change] of CHANGES) {
    test(what, () => {
      const program = started();
      change(program);
      const problems = [];
      const [description] = program.descriptions();
      if (UNREADABLE.test(description)) problems.push(`described as: ${description.slice(0, 300)}`);
      try {
        const scene = program.scene(0, 265, 337, chartMeasure);
        // JSON writes a number that is not finite as null.
        const bad = scene.items.find((item) => JSON.stringify(item).includes('null'));
        if (bad) problems.push(`drawn with a number that is not finite: ${JSON.stringify(bad)}`);
      } catch (error) {
        problems.push(`drawing the chart threw ${error}`);
      }
      assert.deepEqual(problems, []);
      program.delete();
    });
  }
});

describe('texts of ten megabytes in one call', () => {
  const TEN_MB = 10_000_000;
  const CASES = [
    // [what, rate, message or null, results or null]
    ['ten million nines and an x', '9'.repeat(TEN_MB) + 'x', 'conversion', null],
    ['five million accented letters (ten megabytes of UTF-8)', 'é'.repeat(TEN_MB / 2), 'conversion', null],
    ['ten million spaces before a number', ' '.repeat(TEN_MB) + '2', null, { appAmt: '13', AppAmount: '10', mlha: '0.13' }],
    ['ten million zeros before a number', '0'.repeat(TEN_MB) + '2', null, { appAmt: '13', AppAmount: '10', mlha: '0.13' }],
  ];

  for (const [what, rate, failure, results] of CASES) {
    test(what, () => {
      const program = started();
      const before = program.results();
      const start = Date.now();
      const answer = program.recalcButtonClick(rate, '5', '0.5', '1.5', ...POINT);
      const seconds = (Date.now() - start) / 1000;
      assert.ok(seconds < 10, `took ${seconds} s`);
      if (failure) {
        const whole = `'${rate}' is not a valid floating point value.`;
        assert.ok(answer.message, 'a message');
        assert.equal(answer.message.text.length, whole.length);
        assert.ok(answer.message.text === whole, 'the message quotes the whole text');
        assert.ok(answer.message.shown.length <= 500, `shown: ${answer.message.shown.length} characters`);
        assert.ok(!answer.message.shown.includes('\uFFFD'), 'the shown text keeps whole characters');
        assert.ok(answer.message.shown.startsWith(`'${rate.slice(0, 20)}`), `shown: ${answer.message.shown.slice(0, 40)}`);
        assert.ok(answer.message.details.length >= whole.length, 'the whole message as details');
        assert.deepEqual(answer.results, []);
        assert.deepEqual(program.results(), before);
      } else {
        assert.equal(answer.message, null);
        assert.deepEqual(program.results(), results);
      }
      program.delete();
    });
  }

  test('the memory does not grow with each long text', () => {
    const program = started();
    const text = 'x'.repeat(TEN_MB);
    program.recalcButtonClick(text, '5', '0.5', '1.5', ...POINT);
    const after1 = core.HEAP8.buffer.byteLength;
    for (let i = 0; i < 4; i++) program.recalcButtonClick(text, '5', '0.5', '1.5', ...POINT);
    const after5 = core.HEAP8.buffer.byteLength;
    assert.ok(after5 <= after1 * 1.25, `memory ${after1} bytes after one text, ${after5} after five`);
    program.delete();
  });
});

describe('separators of several bytes pass through whole', () => {
  const CASES = [
    // [decimal, group, inputs, results, narrow description at a hundred litres]
    ['\u066B', '\u066C', ['20', '5', '0\u066B5', '1\u066B5'], { appAmt: '133', AppAmount: '100', mlha: '1\u066B3' }, '2\u066C099'],
    [',', '\u202F', ['20', '5', '0,5', '1,5'], { appAmt: '133', AppAmount: '100', mlha: '1,3' }, '2\u202F099'],
    [',', '.', ['20', '5', '0,5', '1,5'], { appAmt: '133', AppAmount: '100', mlha: '1,3' }, '2.099'],
  ];
  for (const [decimal, group, inputs, results, depth] of CASES) {
    test(`decimal ${JSON.stringify(decimal)}, group ${JSON.stringify(group)}`, () => {
      const program = new core.Soakmark(decimal, group);
      const answer = program.formCreate(...inputs, decimal, group);
      assert.equal(answer.message, null);
      assert.deepEqual(program.results(), results);
      assert.equal(answer.descriptions[1],
        `Wetting front 338 mm to each side of the emitter and ${depth} mm deep. Cut at the bottom edge of the chart.`);
      // The same inputs with the point as separator fail on the first spacing.
      const other = program.recalcButtonClick(...inputs, '.', ',');
      assert.equal(other.message.text, `'${inputs[2]}' is not a valid floating point value.`);
      program.delete();
    });
  }
});

describe('what a screen reader is to hear after each event', () => {
  const LINE = (depth, volume, mlha) => `You have applied: ${depth} mm or ${volume} litres/emitter or ${mlha} Ml/ha.`;
  const MOIST = 'Wide pattern: 767 mm to each side, 944 mm deep. Narrow pattern: 338 mm to each side, 2,099 mm deep.';
  const DRY = 'Wide pattern: 668 mm to each side, 843 mm deep. Narrow pattern: 368 mm to each side, 1,942 mm deep.';
  // One program through the events in turn: [what, event, announce, announceAfterMessage].
  const STEPS = [
    ['a calculation: the line, then the fronts', (p) => p.recalcButtonClick('20', '5', '0.5', '1.5', ...POINT),
      `${LINE('133', '100', '1.3')} ${MOIST}`, ''],
    ['a change of condition: the fronts alone', (p) => p.iniHeadClick(1), DRY, ''],
    ['the condition already chosen: nothing', (p) => p.iniHeadClick(1), '', ''],
    ['a text that is no number: the line as it stands, after the message', (p) => p.recalcButtonClick('abc', '5', '0.5', '1.5', ...POINT),
      '', LINE('133', '100', '1.3')],
    ['a negative volume: the line just written, after the message', (p) => p.recalcButtonClick('-2', '5', '0.5', '1.5', ...POINT),
      '', LINE('-13', '-10', '-0.13')],
    ['a change of condition that fails: nothing', (p) => p.iniHeadClick(2), '', ''],
    ['a comma language, very dry: the line and the fronts in its numbers',
      (p) => p.recalcButtonClick('20', '5', '0,5', '1,5', ',', '.'),
      `${LINE('133', '100', '1,3')} Wide pattern: 622 mm to each side, 777 mm deep. Narrow pattern: 324 mm to each side, 1.817 mm deep.`, ''],
    ['the regional settings change: nothing', (p) => p.regionalSettingsChanged(...POINT), '', ''],
  ];

  test('the desktop\'s words in the desktop\'s order', () => {
    const program = new core.Soakmark(...POINT);
    const start = program.formCreate(...DESIGN, ...POINT);
    assert.deepEqual([start.announce, start.announceAfterMessage], ['', ''], 'start-up');
    for (const [what, event, now, afterMessage] of STEPS) {
      const answer = event(program);
      assert.deepEqual([answer.announce, answer.announceAfterMessage], [now, afterMessage], what);
    }
    program.delete();
  });

  test('a value too long for the line is said whole', () => {
    const program = started();
    const answer = program.recalcButtonClick('123456789012345678', '5', '0.5', '1e-300', ...POINT);
    const { appAmt, AppAmount, mlha } = program.results();
    assert.ok(appAmt.length > 20, appAmt);
    assert.ok(answer.announce.startsWith(`${LINE(appAmt, AppAmount, mlha)} Wide pattern: `), answer.announce);
    program.delete();
  });
});

describe('the result line measured with absurd widths', () => {
  const ORDER = ['Label3', 'appAmt', 'Label4', 'AppAmount', 'Label1', 'mlha', 'Label2'];
  const PANEL_END = 862 - 8;

  function checkOrder(line, what) {
    assert.deepEqual(line.map((t) => t.name), ORDER, what);
    for (const t of line) {
      for (const v of Object.values(t.box)) assert.ok(Number.isInteger(v), `${what}: ${t.name} box ${JSON.stringify(t.box)}`);
      assert.ok(t.box.width >= 0, `${what}: ${t.name} has width ${t.box.width}`);
    }
    for (let k = 1; k < line.length; k++) {
      assert.ok(line[k].box.left >= line[k - 1].box.left + line[k - 1].box.width - 1,
        `${what}: ${line[k].name} at ${line[k].box.left} overlaps ${line[k - 1].name} at ${line[k - 1].box.left}+${line[k - 1].box.width}`);
    }
  }

  test('long values are shortened in the middle to end inside the panel', () => {
    const program = started();
    program.recalcButtonClick('123456789012345678', '5', '0.5', '1e-300', ...POINT);
    const results = program.results();
    const line = program.resultLine(lineMeasure());
    checkOrder(line, 'long values');
    const last = line.at(-1);
    assert.ok(last.box.left + last.box.width <= PANEL_END, `the line ends at ${last.box.left + last.box.width}`);
    const shortened = line.filter((t) => t.shortened);
    assert.ok(shortened.length > 0, 'some value shortened');
    for (const t of shortened) {
      const whole = results[t.name];
      const [head, tail] = t.shown.split('\u2026');
      assert.ok(whole.startsWith(head) && whole.endsWith(tail) && t.shown.length < whole.length, `${t.name}: ${t.shown} of ${whole}`);
    }
    program.delete();
  });

  const WIDTHS = [
    ['every text 0 px wide', () => 0],
    ['every text a million px wide', () => 1e6],
    ['every text a billion px wide', () => 1e9],
    ['the values a billion px wide, the captions as measured', (font, text) => (font === 'value' ? 1e9 : [...text].length * 7)],
  ];
  for (const [what, width] of WIDTHS) {
    test(what, () => {
      const program = started();
      let line;
      assert.doesNotThrow(() => { line = program.resultLine(lineMeasure(width)); });
      checkOrder(line, what);
      program.delete();
    });
  }
});
