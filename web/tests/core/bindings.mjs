// The core's window through its WebAssembly bindings, in Node, for what the
// page cannot enter: items and charts that do not exist, view changes that
// cannot be resolved, texts of ten megabytes, separators of several bytes,
// result lines measured with absurd widths; and what a screen reader is
// told after each calculation.
//   node --test web/tests/core/bindings.mjs
// It loads build/web/site/soakmark.js, building the site first when it is
// missing or older than its sources.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { START, loadCore, loadDesign } from '../page/site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..', '..');

let core;
before(async () => {
  core = await loadCore(root);
});

const POINT = ['.', ','];
const DESIGN = ['2', '5', '0.5', '1.5'];
const VALUES = ['appAmt', 'AppAmount', 'mlha'];
// Text sizes roughly as a page measures Liberation Sans.
const MEASURE = {
  height: (size) => Math.round(size * 1.15),
  width: (size, bold, text) => [...text].length * size * (bold ? 0.6 : 0.55),
};
const START_LINE = `${START.line}.`;
// The texts of the inputs by the names of their fields.
const textsOf = (AppRate, Duration, onL, btwL, Depth = '600', CropUse = '6') => ({
  AppRate, Duration, onL, btwL, Depth, CropUse,
});
const controlsOf = (...texts) => ({ texts: textsOf(...texts), condition: 0, neighbours: false });

// A window after its start-up calculation, both charts drawn at their
// designed sizes.
function started(measure = MEASURE) {
  const program = new core.Soakmark(...POINT, measure);
  const answer = program.create(controlsOf(...DESIGN));
  return { program, answer };
}

// The three values of a result line, whole.
const valuesOf = (line) => Object.fromEntries(line.filter((t) => VALUES.includes(t.name)).map((t) => [t.name, t.whole]));

function snapshot(program) {
  return {
    descriptions: program.descriptions(),
    item: program.itemIndex(),
    volume: program.emitterVolume(),
    zoomed: [program.zoomed(0), program.zoomed(1)],
  };
}

// An answer that asks the page to change nothing but to keep showing these
// descriptions.
function assertNothingChanged(answer, descriptions, what) {
  assert.equal(answer.line, null, `${what}: the line`);
  for (const [k, chart] of answer.charts.entries()) {
    assert.deepEqual(chart, { scene: null, bandChanged: false, band: null }, `${what}: chart ${k}`);
  }
  assert.deepEqual(answer.descriptions, descriptions, `${what}: the descriptions`);
  assert.equal(answer.message, null, `${what}: a message`);
  assert.equal(answer.announce, '', `${what}: announced`);
  assert.equal(answer.announceAfterMessage, '', `${what}: announced after a message`);
}

// JSON writes a number that is not finite as null; a scene has no nulls.
function notFinite(scene) {
  if (!JSON.stringify(scene).includes('null')) return null;
  return scene.items.find((item) => JSON.stringify(item).includes('null')) ?? scene;
}

describe('items and charts that do not exist', () => {
  test('a soil condition out of range runs nothing', () => {
    const { program } = started();
    const before = snapshot(program);
    for (const index of [-1, 3, 1000, -2147483648]) {
      assertNothingChanged(program.chooseCondition(index), before.descriptions, `item ${index}`);
      assert.deepEqual(snapshot(program), before, `item ${index}`);
    }
    program.delete();
  });

  // Each event of a chart, to a chart by its number.
  const EVENTS = [
    ['a resize', (p, c) => p.chartResized(c, 300, 300)],
    ['a press', (p, c) => p.mousePress(c, 0, 10, 10)],
    ['a move', (p, c) => p.mouseMove(c, 200, 200)],
    ['a release', (p, c) => p.mouseRelease(c, 0, 200, 200)],
    ['a right press', (p, c) => p.mousePress(c, 2, 10, 10)],
    ['a cancelled pointer', (p, c) => p.pointerCancelled(c)],
    ['two fingers', (p, c) => p.twoFingerScroll(c, 10, 10)],
    ['a pinch', (p, c) => p.pinch(c, 100, 100, 0.5)],
    ['a key', (p, c) => p.chartKey(c, '+')],
    ['a zoom button', (p, c) => p.zoomButton(c, 0)],
  ];

  test('a chart out of range draws nothing and changes nothing', () => {
    const { program } = started();
    const before = snapshot(program);
    for (const chart of [-1, 2, 99, -2147483648]) {
      for (const [what, event] of EVENTS) {
        assertNothingChanged(event(program, chart), before.descriptions, `${what} on chart ${chart}`);
      }
      assert.equal(program.zoomed(chart), false, `zoomed of chart ${chart}`);
      assert.equal(program.scene(chart), null, `scene of chart ${chart}`);
    }
    assert.deepEqual(snapshot(program), before);
    program.delete();
  });

  test('a mouse button that is neither the main nor the secondary one changes nothing', () => {
    const { program } = started();
    const before = snapshot(program);
    for (const button of [1, 3, 4, -1, 2147483647]) {
      assertNothingChanged(program.mousePress(0, button, 100, 100), before.descriptions, `press of ${button}`);
      assertNothingChanged(program.mouseMove(0, 200, 200), before.descriptions, `move with ${button}`);
      assertNothingChanged(program.mouseRelease(0, button, 200, 200), before.descriptions, `release of ${button}`);
    }
    assert.deepEqual(snapshot(program), before);
    program.delete();
  });

  test('a zoom button out of range changes nothing', () => {
    const { program } = started();
    const before = snapshot(program);
    for (const button of [-1, 3, 2147483647]) {
      assertNothingChanged(program.zoomButton(0, button), before.descriptions, `button ${button}`);
    }
    assert.deepEqual(snapshot(program), before);
    program.delete();
  });

  test('a key that is not one of the chart\'s is left to the page', () => {
    const { program } = started();
    const before = snapshot(program);
    for (const key of ['Tab', 'Enter', ' ', 'q', '', 'arrowleft', 'Home ', '++', 'x'.repeat(10_000_000)]) {
      const answer = program.chartKey(0, key);
      assert.equal(answer.handled, false, `key ${JSON.stringify(key.slice(0, 20))}`);
      assert.deepEqual(answer.charts.map((c) => c.scene), [null, null], `key ${JSON.stringify(key.slice(0, 20))}`);
    }
    assert.deepEqual(snapshot(program), before);
    // The chart's own keys are taken, even where the view does not change.
    for (const key of ['+', '-', '0', 'Home', 'ArrowLeft']) assert.equal(program.chartKey(0, key).handled, true, `key ${key}`);
    program.delete();
  });

  test('the soil water items stand one under another within their group, by the page\'s measure of its font', () => {
    const { program } = started();
    const items = program.radioItems();
    assert.equal(items.length, 3);
    items.forEach((box, i) => {
      assert.ok(box.left >= 0 && box.left + box.width <= 193 && box.top + box.height <= 129, JSON.stringify(box));
      if (i > 0) assert.equal(box.top, items[i - 1].top + items[i - 1].height, `item ${i}`);
    });
    program.delete();
  });
});

describe('two windows, and a window deleted', () => {
  test('each window keeps its own state; a deleted one throws, and the other goes on', () => {
    const first = started().program;
    const second = started().program;
    const before = snapshot(second);
    first.chooseCondition(2);
    assert.equal(first.itemIndex(), 2, 'the first window\'s condition');
    assert.deepEqual(snapshot(second), before, 'the second window, untouched');
    first.delete();
    for (const call of [() => first.itemIndex(), () => first.recalculate(textsOf(...DESIGN)), () => first.delete()]) {
      assert.throws(call, /the window is closed/);
    }
    const answer = second.recalculate(textsOf(...DESIGN));
    assert.equal(answer.message, null, 'the second window still calculates');
    assert.deepEqual(snapshot(second), before, 'and shows what it showed');
    second.delete();
  });
});

describe('what a screen reader hears', () => {
  const FRONTS = 'Wide pattern: 371 mm to each side, 423 mm deep. Narrow pattern: 211 mm to each side, 747 mm deep.';
  const DRY_FRONTS = 'Wide pattern: 328 mm to each side, 374 mm deep. Narrow pattern: 223 mm to each side, 682 mm deep.';
  // The planner in a few words, as the core writes it: it begins so.
  const PLAN = 'Plan. Wide pattern: 13 hours 38 minutes to reach 600 mm; fronts join along the lateral after 1 hour 26 '
    + 'minutes; this run wets 45 %, a strip 742 mm wide along the lateral; its front reaches 423 mm, 177 mm short of '
    + '600 mm; water every 6 days for 13 hours 30 minutes. Narrow pattern: 3 hours 4 minutes to reach 600 mm; fronts '
    + 'join along the lateral after 11 hours 32 '
    + 'minutes; this run wets 19 %, separate bulbs 421 mm across; its front reaches 747 mm, 147 mm past 600 mm; water '
    + 'every day for 2 hours 15 minutes.';
  const DRY_PLAN = 'Plan. Wide pattern: 19 hours 5 minutes to reach 600 mm; fronts join along the lateral after 2 hours '
    + '4 minutes; this run wets 39 %, a strip 657 mm wide along the lateral; its front reaches 374 mm, 226 mm short '
    + 'of 600 mm; water every 8 days for 18 hours. Narrow pattern: 3 hours 46 minutes to reach 600 mm; fronts join '
    + 'along the lateral after 8 hours 25 minutes; this run wets 21 %, separate bulbs 447 mm across; its front '
    + 'reaches 682 mm, 82 mm past 600 mm; water every day for 2 hours 15 minutes.';
  const CASES = [
    // [what, event, announce, announce after the message]
    ['a recalculation: the line, the fronts and the planner',
      (p) => p.recalculate(textsOf(...DESIGN)), `${START_LINE} ${FRONTS} ${PLAN}`, ''],
    ['a failure: the line as it stays, once the message closes',
      (p) => p.recalculate(textsOf('2x', ...DESIGN.slice(1))), '', START_LINE],
    ['a failure in the last field, after a new rate: the line as it was',
      (p) => p.recalculate(textsOf('20', '5', '0.5', '1e999')), '', START_LINE],
    ['another soil condition: its fronts and the planner alone', (p) => p.chooseCondition(1), `${DRY_FRONTS} ${DRY_PLAN}`, ''],
    ['a view change: nothing', (p) => p.chartKey(0, '+'), '', ''],
  ];
  for (const [what, event, announce, afterMessage] of CASES) {
    test(what, () => {
      const { program, answer: start } = started();
      assert.equal(start.announce, '', 'at start');
      const answer = event(program);
      assert.equal(answer.announce, announce);
      assert.equal(answer.announceAfterMessage, afterMessage);
      assert.equal(answer.message !== null, afterMessage !== '', 'a message with what follows it');
      program.delete();
    });
  }
});

describe('view changes that cannot be resolved leave a view that can be drawn and described', () => {
  const UNREADABLE = /\?|NaN|Infinity|\d[eE][+-]?\d/;

  // Repeats a step until it changes the chart no more; the answers of the
  // last steps.
  const untilStill = (step) => (p) => {
    let last = [];
    for (let i = 0; i < 5000; i++) {
      const answer = step(p);
      last = [...last.slice(-2), answer];
      if (answer.charts[0].scene === null) break;
    }
    return last;
  };
  const redrawn = (p) => p.chartResized(0, 265, 337);
  const drag = (p, button, from, to) => [
    p.mousePress(0, button, ...from), p.mouseMove(0, ...to), p.mouseRelease(0, button, ...to),
  ];

  // Each change, from the start-up view of the wide chart; each gives the
  // answers to check.
  const CHANGES = [
    ...[0, -1, NaN, Infinity, -Infinity, 1e308, 1e-308].map((f) => [`a pinch by ${f}`, (p) => [p.pinch(0, 100, 100, f)]]),
    ...[NaN, Infinity, 1e308].map((v) => [`a pinch at ${v}`, (p) => [p.pinch(0, v, -v, 0.5)]]),
    ...[NaN, Infinity, -Infinity, 1e308].map((v) => [`two fingers by ${v}`, (p) => [p.twoFingerScroll(0, v, v)]]),
    ...[NaN, Infinity, -Infinity, 1e308, 0].map((v) => [`two fingers at ${v}, ${v} apart`,
      (p) => [p.pointerCancelled(0), p.twoFingers(0, 100, 100, 50), p.twoFingers(0, v, -v, v)]]),
    ['a left drag from NaN', (p) => drag(p, 0, [NaN, NaN], [200, 200])],
    ['a left drag to infinity', (p) => drag(p, 0, [10, 10], [Infinity, -Infinity])],
    ['a left drag of 1e308', (p) => drag(p, 0, [-1e308, -1e308], [1e308, 1e308])],
    ['a left drag of no size', (p) => drag(p, 0, [100, 100], [100, 100])],
    ['a right drag by NaN', (p) => drag(p, 2, [10, 10], [NaN, NaN])],
    ['a right drag by 1e308', (p) => drag(p, 2, [10, 10], [1e308, -1e308])],
    ['a left drag on a chart of no size', (p) => [p.chartResized(0, 0, 0), ...drag(p, 0, [10, 10], [200, 200]), redrawn(p)]],
    ['a chart resized beyond any screen', (p) => [p.chartResized(0, 1e9, 1e9), ...drag(p, 0, [10, 10], [20, 20]), redrawn(p)]],
    ['a chart resized to negative sizes', (p) => [p.chartResized(0, -5, -2147483648), p.twoFingerScroll(0, 5, 5), redrawn(p)]],
    ['zooming out by key until the view stops growing', untilStill((p) => p.chartKey(0, '-'))],
    ['zooming in by key until the view stops shrinking', untilStill((p) => p.chartKey(0, '+'))],
    ['zooming in by button until the view stops shrinking', untilStill((p) => p.zoomButton(0, 0))],
    ['pinching out until the view stops growing', untilStill((p) => p.pinch(0, 100, 100, 1e6))],
    ['panning right by key until the view stops', untilStill((p) => p.chartKey(0, 'ArrowRight'))],
  ];

  for (const [what, change] of CHANGES) {
    test(what, () => {
      const { program } = started();
      const problems = [];
      const answers = change(program);
      // Redrawn in other separators, then in these again: both charts anew.
      program.regionalSettingsChanged(',', '.');
      answers.push(program.regionalSettingsChanged(...POINT));
      for (const answer of answers) {
        for (const description of answer.descriptions) {
          if (UNREADABLE.test(description)) problems.push(`described as: ${description.slice(0, 300)}`);
        }
        for (const { scene } of answer.charts) {
          const bad = scene && notFinite(scene);
          if (bad) problems.push(`drawn with a number that is not finite: ${JSON.stringify(bad).slice(0, 300)}`);
        }
      }
      assert.deepEqual(problems, []);
      // The full view is the start-up view again.
      const full = program.zoomButton(0, 2);
      assert.equal(program.zoomed(0), false, 'zoomed after the full view');
      assert.deepEqual(full.descriptions, START.descriptions);
      program.delete();
    });
  }
});

describe('texts of ten megabytes in one call', () => {
  const TEN_MB = 10_000_000;
  const CASES = [
    // [what, rate, fails]
    ['ten million nines and an x', '9'.repeat(TEN_MB) + 'x', true],
    ['five million accented letters (ten megabytes of UTF-8)', 'é'.repeat(TEN_MB / 2), true],
    ['ten million spaces before a number', ' '.repeat(TEN_MB) + '2', false],
    ['ten million zeros before a number', '0'.repeat(TEN_MB) + '2', false],
  ];

  for (const [what, rate, fails] of CASES) {
    test(what, () => {
      const { program } = started();
      const before = snapshot(program);
      const start = Date.now();
      const answer = program.recalculate(textsOf(rate, '5', '0.5', '1.5'));
      const seconds = (Date.now() - start) / 1000;
      assert.ok(seconds < 10, `took ${seconds} s`);
      if (fails) {
        const whole = `'${rate}' is not a valid floating point value.`;
        assert.ok(answer.message, 'a message');
        assert.equal(answer.message.text.length, whole.length);
        assert.ok(answer.message.text === whole, 'the message quotes the whole text');
        assert.ok(answer.message.shown.length <= 500, `shown: ${answer.message.shown.length} characters`);
        assert.ok(!answer.message.shown.includes('\uFFFD'), 'the shown text keeps whole characters');
        assert.ok(answer.message.shown.startsWith(`'${rate.slice(0, 20)}`), `shown: ${answer.message.shown.slice(0, 40)}`);
        assert.ok(answer.message.details.length >= whole.length, 'the whole message as details');
        assert.equal(answer.line, null);
        assert.equal(answer.announceAfterMessage, START_LINE, 'the line, unchanged');
        assert.deepEqual(snapshot(program), before);
      } else {
        assert.equal(answer.message, null);
        assert.deepEqual(valuesOf(answer.line), START.results);
      }
      program.delete();
    });
  }

  test('a link of ten megabytes: its texts for the fields, the message, the address left as it was', () => {
    const { program, answer: first } = started();
    const before = snapshot(program);
    const rate = `${'9'.repeat(TEN_MB)}x`;
    const answer = program.openLink(`#use=2&rate=~${rate}&soil=dry`);
    assert.equal(answer.fields.AppRate.length, rate.length);
    assert.ok(answer.fields.AppRate === rate, 'the rate as the link has it');
    assert.equal(answer.fields.CropUse, '2');
    assert.ok(answer.message.text.startsWith(`'${rate.slice(0, 20)}`), 'the message of the rate');
    // The fronts follow the condition the link sets; the calculation, and so
    // the address, stay as they were.
    assert.equal(program.itemIndex(), 1);
    assert.equal(program.emitterVolume(), before.volume);
    assert.equal(answer.link, first.link.replace('soil=moist', 'soil=dry'));
    assert.deepEqual(program.readLink(`rate=${'7'.repeat(TEN_MB)}`).texts.AppRate.length, TEN_MB);
    program.delete();
  });

  test('the memory does not grow with each long text', () => {
    const { program } = started();
    const text = 'x'.repeat(TEN_MB);
    program.recalculate(textsOf(text, '5', '0.5', '1.5'));
    program.chartKey(0, text);
    const after1 = core.HEAP8.buffer.byteLength;
    for (let i = 0; i < 4; i++) {
      program.recalculate(textsOf(text, '5', '0.5', '1.5'));
      program.chartKey(0, text);
    }
    const after5 = core.HEAP8.buffer.byteLength;
    assert.ok(after5 <= after1 * 1.25, `memory ${after1} bytes after one text, ${after5} after five`);
    program.delete();
  });
});

describe('separators of several bytes pass through whole', () => {
  const CASES = [
    // [decimal, group, inputs, results, narrow depth at a hundred litres]
    ['\u066B', '\u066C', ['20', '5', '0\u066B5', '1\u066B5'], { appAmt: '133', AppAmount: '100', mlha: '1\u066B3' }, '2\u066C099'],
    [',', '\u202F', ['20', '5', '0,5', '1,5'], { appAmt: '133', AppAmount: '100', mlha: '1,3' }, '2\u202F099'],
    [',', '.', ['20', '5', '0,5', '1,5'], { appAmt: '133', AppAmount: '100', mlha: '1,3' }, '2.099'],
  ];
  for (const [decimal, group, inputs, results, depth] of CASES) {
    test(`decimal ${JSON.stringify(decimal)}, group ${JSON.stringify(group)}`, () => {
      const program = new core.Soakmark(decimal, group, MEASURE);
      const answer = program.create(controlsOf(...inputs));
      assert.equal(answer.message, null);
      assert.deepEqual(valuesOf(answer.line), results);
      assert.equal(answer.descriptions[1],
        `Wetting front 338 mm to each side of the emitter and ${depth} mm deep. Cut at the bottom edge of the chart.`);
      const again = program.recalculate(textsOf(...inputs));
      const line = `You have applied: ${results.appAmt} mm or ${results.AppAmount} litres/emitter or ${results.mlha} Ml/ha. `;
      const narrow = ` Narrow pattern: 338 mm to each side, ${depth} mm deep. Plan.`;
      assert.ok(again.announce.startsWith(line) && again.announce.includes(narrow), `announced: ${again.announce}`);
      // The same inputs with the point as separator fail on the first spacing.
      program.regionalSettingsChanged(...POINT);
      const other = program.recalculate(textsOf(...inputs));
      assert.equal(other.message.text, `'${inputs[2]}' is not a valid floating point value.`);
      program.delete();
    });
  }
});

describe('what a screen reader is to hear after each event', () => {
  const LINE = (depth, volume, mlha) => `You have applied: ${depth} mm or ${volume} litres/emitter or ${mlha} Ml/ha.`;
  const MOIST = 'Wide pattern: 767 mm to each side, 944 mm deep. Narrow pattern: 338 mm to each side, 2,099 mm deep.';
  const DRY = 'Wide pattern: 668 mm to each side, 843 mm deep. Narrow pattern: 368 mm to each side, 1,942 mm deep.';
  // The planner's answers follow the fronts; they are checked on their own.
  const beforePlan = (text) => text.split(' Plan. ')[0];
  // One program through the events in turn: [what, event, announce, announceAfterMessage].
  const STEPS = [
    ['a calculation: the line, then the fronts', (p) => p.recalculate(textsOf('20', '5', '0.5', '1.5')),
      `${LINE('133', '100', '1.3')} ${MOIST}`, ''],
    ['a change of condition: the fronts alone', (p) => p.chooseCondition(1), DRY, ''],
    ['the condition already chosen: nothing', (p) => p.chooseCondition(1), '', ''],
    ['a text that is no number: the line as it stands, after the message',
      (p) => p.recalculate(textsOf('abc', '5', '0.5', '1.5')), '', LINE('133', '100', '1.3')],
    ['a negative volume: the line just written, after the message',
      (p) => p.recalculate(textsOf('-2', '5', '0.5', '1.5')), '', LINE('-13', '-10', '-0.13')],
    ['a change of condition that fails: nothing', (p) => p.chooseCondition(2), '', ''],
    ['a comma language, very dry: the line and the fronts in its numbers',
      (p) => { p.regionalSettingsChanged(',', '.'); return p.recalculate(textsOf('20', '5', '0,5', '1,5')); },
      `${LINE('133', '100', '1,3')} Wide pattern: 622 mm to each side, 777 mm deep. Narrow pattern: 324 mm to each side, 1.817 mm deep.`, ''],
    ['the regional settings change: nothing', (p) => p.regionalSettingsChanged(...POINT), '', ''],
  ];

  test('the desktop\'s words in the desktop\'s order', () => {
    const program = new core.Soakmark(...POINT, MEASURE);
    const start = program.create(controlsOf(...DESIGN));
    assert.deepEqual([start.announce, start.announceAfterMessage], ['', ''], 'start-up');
    for (const [what, event, now, afterMessage] of STEPS) {
      const answer = event(program);
      assert.deepEqual([beforePlan(answer.announce), answer.announceAfterMessage], [now, afterMessage], what);
      if (now) assert.ok(answer.announce.includes(' Plan. Wide pattern: '), `${what}: then the planner`);
    }
    program.delete();
  });

  test('a value too long for the line is said whole', () => {
    const { program } = started();
    const answer = program.recalculate(textsOf('123456789012345678', '5', '0.5', '1e-300'));
    const whole = Object.fromEntries(answer.line.map((t) => [t.name, t.whole]));
    assert.ok(whole.appAmt.length > 20, whole.appAmt);
    assert.ok(answer.announce.startsWith(`${LINE(whole.appAmt, whole.AppAmount, whole.mlha)} Wide pattern: `),
      answer.announce);
    program.delete();
  });
});


describe('the result line measured with absurd widths', () => {
  const ORDER = ['Label3', 'appAmt', 'Label4', 'AppAmount', 'Label1', 'mlha', 'Label2'];
  const PANEL_END = 862 - 8;

  // Every text in its order, in whole pixels, none over its left neighbour;
  // each value whole or shortened in its middle.
  function checkLine(line, what) {
    assert.deepEqual(line.map((t) => t.name), ORDER, what);
    for (const t of line) {
      for (const v of Object.values(t.box)) assert.ok(Number.isInteger(v), `${what}: ${t.name} box ${JSON.stringify(t.box)}`);
      assert.ok(t.box.width >= 0, `${what}: ${t.name} has width ${t.box.width}`);
      if (!t.shortened) {
        assert.equal(t.shown, t.whole, `${what}: ${t.name}`);
        continue;
      }
      assert.ok(VALUES.includes(t.name), `${what}: ${t.name} shortened`);
      const [head, tail, ...rest] = t.shown.split('\u2026');
      assert.ok(rest.length === 0 && t.whole.startsWith(head) && t.whole.endsWith(tail)
        && [...head].length + [...tail].length < [...t.whole].length,
        `${what}: ${t.name}: ${t.shown} of ${t.whole}`);
    }
    for (let k = 1; k < line.length; k++) {
      assert.ok(line[k].box.left >= line[k - 1].box.left + line[k - 1].box.width - 1,
        `${what}: ${line[k].name} at ${line[k].box.left} overlaps ${line[k - 1].name} at ${line[k - 1].box.left}+${line[k - 1].box.width}`);
    }
  }
  const end = (line) => line.at(-1).box.left + line.at(-1).box.width;

  test('long values are shortened in the middle to end inside the panel', () => {
    const { program } = started();
    const answer = program.recalculate(textsOf('123456789012345678', '5', '0.5', '1e-300'));
    checkLine(answer.line, 'long values');
    assert.ok(end(answer.line) <= PANEL_END, `the line ends at ${end(answer.line)}`);
    const shortened = answer.line.filter((t) => t.shortened);
    assert.ok(shortened.length > 0, 'some value shortened');
    // The whole values are those read out.
    for (const t of shortened) assert.ok(answer.announce.includes(` ${t.whole} `), `${t.whole} in ${answer.announce}`);
    program.delete();
  });

  const measured = (size, bold, text) => MEASURE.width(size, bold, text);
  const values = (width) => (size, bold, text) => (/\d/.test(text) ? width : measured(size, bold, text));
  const WIDTHS = [
    // [what, width(size, bold, text), ends inside the panel, the values shortened]
    ['every text 0 px wide', () => 0, true, false],
    ['every text a million px wide', () => 1e6, false, true],
    ['every text a trillion px wide', () => 1e12, false, true],
    ['every text NaN px wide', () => NaN, true, false],
    ['every text of negative width', () => -1e12, true, false],
    ['the values a million px wide', values(1e6), true, true],
    ['the values a trillion px wide', values(1e12), true, true],
    ['the values infinitely wide', values(Infinity), true, true],
    ['the values NaN px wide', values(NaN), true, false],
    ['the values of negative width', values(-1), true, false],
  ];
  for (const [what, width, inside, shortened] of WIDTHS) {
    test(what, () => {
      const { program, answer } = started({ ...MEASURE, width });
      checkLine(answer.line, what);
      if (inside) assert.ok(end(answer.line) <= PANEL_END, `the line ends at ${end(answer.line)}`);
      const values = answer.line.filter((t) => VALUES.includes(t.name));
      assert.deepEqual(values.map((t) => t.shortened), VALUES.map(() => shortened), 'the values shortened');
      assert.deepEqual(valuesOf(answer.line), START.results);
      for (const { scene } of answer.charts) {
        const bad = notFinite(scene);
        assert.equal(bad, null, `a chart drawn with a number that is not finite: ${JSON.stringify(bad)?.slice(0, 300)}`);
      }
      program.delete();
    });
  }
});

// The page's theme colour stands in its markup and its manifest, which are
// read before any script runs: each must be the design's teal.
describe('the theme colour of the markup and the manifest is the design\'s', () => {
  test('index.html and manifest.webmanifest', async () => {
    // The design writes an opaque colour as #rrggbb, as the markup does.
    const teal = (await loadDesign(root)).colours.teal;
    assert.match(teal, /^#[0-9a-f]{6}$/);
    const html = readFileSync(path.join(root, 'web/site/index.html'), 'utf8');
    assert.equal(html.match(/<meta name="theme-color" content="([^"]+)">/)[1], teal);
    const manifest = JSON.parse(readFileSync(path.join(root, 'web/site/manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.theme_color, teal);
    assert.equal(manifest.background_color, teal);
  });
});

// The design table owns the look: the page's style sheet and modules name
// its colours and font sizes only through the custom properties set from it.
describe('the page writes no colour or font size of its own', () => {
  test('web/site/*.css and *.mjs', () => {
    const dir = path.join(root, 'web/site');
    for (const file of readdirSync(dir).filter((f) => /\.(css|mjs)$/.test(f))) {
      const text = readFileSync(path.join(dir, file), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
      assert.deepEqual(text.match(/rgba?\(\s*\d|#[0-9a-f]{3,8}\b|hsla?\(/gi) ?? [], [], `${file}: colour literals`);
      assert.deepEqual(text.match(/font(-size)?\s*:[^;]*\d+(\.\d+)?px/g) ?? [], [], `${file}: font size literals`);
    }
  });
});

// The regional settings the page reads for numbers, by language: the module
// the page runs as a worker at start-up and on its main thread afterwards.
describe('the separators of a language', () => {
  test('languages with a point, a comma, a narrow space; an empty or unknown language', async () => {
    const { separatorsOf } = await import(pathToFileURL(path.join(root, 'web/site/regional.mjs')));
    const cases = [
      ['en-US', { decimal: '.', group: ',' }],
      ['de-DE', { decimal: ',', group: '.' }],
      ['fr-FR', { decimal: ',', group: '\u202f' }],
      ['', { decimal: '.', group: ',' }],
      ['not a language!', { decimal: '.', group: ',' }],
    ];
    for (const [language, expected] of cases) assert.deepEqual(separatorsOf(language), expected, language);
  });
});
