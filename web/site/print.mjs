// The printed page: the core's layout of one portrait sheet, written as an
// SVG of the scene, so that it prints sharp and its texts stay texts. The
// page keeps it ready after each answer (a browser printing without its
// print events still prints the calculation shown); on the screen it never
// shows, and nothing of it is read.
const SVG = 'http://www.w3.org/2000/svg';

function make(doc, tag, attributes) {
  const element = doc.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, String(value));
  return element;
}

const tenths = (x) => Math.round(x * 10) / 10;

// A scene as the SVG elements that draw it, in its drawing order, one unit
// to a pixel as a canvas draws it at scale 1: solid lines and fills in a row
// of one colour as one path, dotted lines one on and two off, texts as texts
// in the family the SVG sets (their tops where the scene places them, the
// font's ascent in `measure` above their baselines), each ellipse clipped to
// its box by a viewport of its own.
export function sceneElements(doc, scene, measure) {
  const items = [make(doc, 'rect', { width: scene.width, height: scene.height, fill: scene.background })];
  let run = null; // one path for the solid, or the dotted, items in a row of one colour
  // A path's outline is written once, whole, when its row ends.
  const endRun = () => {
    run?.element.setAttribute('d', run.d);
    run = null;
  };
  const draw = (colour, dotted, d) => {
    if (run?.colour !== colour || run.dotted !== dotted) {
      endRun();
      const paint = dotted ? { stroke: colour, 'stroke-dasharray': '1 2' } : { fill: colour };
      run = { colour, dotted, d: '', element: make(doc, 'path', paint) };
      items.push(run.element);
    }
    run.d += d;
  };
  const solid = (colour, x, y, width, height) => draw(colour, false, `M${x} ${y}h${width}v${height}h${-width}z`);
  for (const item of scene.items) {
    if (item.kind === 'line') {
      const across = item.y1 === item.y2;
      const [x1, x2] = [Math.min(item.x1, item.x2), Math.max(item.x1, item.x2)];
      const [y1, y2] = [Math.min(item.y1, item.y2), Math.max(item.y1, item.y2)];
      if (item.dotted) {
        draw(item.colour, true, across ? `M${x1} ${y1 + 0.5}h${x2 - x1 + 1}` : `M${x1 + 0.5} ${y1}v${y2 - y1 + 1}`);
      } else {
        solid(item.colour, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
      }
      continue;
    } else if (item.kind === 'fill') {
      solid(item.colour, item.box.left, item.box.top, item.box.width, item.box.height);
      continue;
    } else if (item.kind === 'text') {
      const baseline = item.y + measure.ascent(item.font.size, item.font.bold);
      const text = make(doc, 'text', {
        x: tenths(item.x), y: tenths(baseline), fill: item.colour, 'font-size': item.font.size,
      });
      if (item.font.bold) text.setAttribute('font-weight', 'bold');
      if (item.turned) text.setAttribute('transform', `translate(${item.originX} ${item.originY}) rotate(-90)`);
      text.textContent = item.text;
      items.push(text);
    } else if (item.kind === 'ellipse') {
      const { clip } = item;
      const port = make(doc, 'svg', {
        x: clip.left, y: clip.top, width: clip.width, height: clip.height,
        viewBox: `${clip.left} ${clip.top} ${clip.width} ${clip.height}`,
      });
      port.append(make(doc, 'ellipse', {
        cx: item.left + item.width / 2, cy: item.top + item.height / 2, rx: item.width / 2, ry: item.height / 2,
        fill: item.filled ? item.fill : 'none', stroke: item.outline,
      }));
      items.push(port);
    }
    endRun();
  }
  endRun();
  return items;
}

export function showPrintedPage(doc, scene, measure) {
  let svg = doc.getElementById('PrintPage');
  if (!svg) {
    svg = make(doc, 'svg', {
      id: 'PrintPage', 'aria-hidden': 'true', preserveAspectRatio: 'xMidYMin meet', 'font-family': measure.family,
    });
    doc.body.append(svg);
  }
  svg.setAttribute('viewBox', `0 0 ${scene.width} ${scene.height}`);
  svg.replaceChildren(...sceneElements(doc, scene, measure));
}
