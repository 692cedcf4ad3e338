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

const ascents = new Map();
function ascent(font) {
  if (!ascents.has(font)) {
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = font;
    const m = ctx.measureText('Hg');
    ascents.set(font, m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent);
  }
  return ascents.get(font);
}

export function showPrintedPage(doc, scene, family) {
  let svg = doc.getElementById('PrintPage');
  if (!svg) {
    svg = make(doc, 'svg', { id: 'PrintPage', 'aria-hidden': 'true', preserveAspectRatio: 'xMidYMin meet' });
    doc.body.append(svg);
  }
  svg.setAttribute('viewBox', `0 0 ${scene.width} ${scene.height}`);
  const items = [make(doc, 'rect', { width: scene.width, height: scene.height, fill: scene.background })];
  for (const item of scene.items) {
    if (item.kind === 'line') {
      // One unit wide over its points: solid as a fill, dotted one on, two off.
      const across = item.y1 === item.y2;
      const [x1, x2] = [Math.min(item.x1, item.x2), Math.max(item.x1, item.x2)];
      const [y1, y2] = [Math.min(item.y1, item.y2), Math.max(item.y1, item.y2)];
      items.push(item.dotted
        ? make(doc, 'line', {
          x1: across ? x1 : x1 + 0.5, y1: across ? y1 + 0.5 : y1, x2: across ? x2 + 1 : x1 + 0.5, y2: across ? y1 + 0.5 : y2 + 1,
          stroke: item.colour, 'stroke-width': 1, 'stroke-dasharray': '1 2',
        })
        : make(doc, 'rect', { x: x1, y: y1, width: x2 - x1 + 1, height: y2 - y1 + 1, fill: item.colour }));
    } else if (item.kind === 'fill') {
      items.push(make(doc, 'rect', { x: item.box.left, y: item.box.top, width: item.box.width, height: item.box.height, fill: item.colour }));
    } else if (item.kind === 'text') {
      const font = `${item.font.bold ? 'bold ' : ''}${item.font.size}px ${family}`;
      const text = make(doc, 'text', {
        x: item.x, y: item.y + ascent(font), fill: item.colour, 'font-family': family,
        'font-size': item.font.size, 'font-weight': item.font.bold ? 'bold' : 'normal',
      });
      if (item.turned) text.setAttribute('transform', `translate(${item.originX} ${item.originY}) rotate(-90)`);
      text.textContent = item.text;
      items.push(text);
    } else if (item.kind === 'ellipse') {
      // Clipped to its box by a viewport of its own.
      const { clip } = item;
      const port = make(doc, 'svg', {
        x: clip.left, y: clip.top, width: clip.width, height: clip.height,
        viewBox: `${clip.left} ${clip.top} ${clip.width} ${clip.height}`,
      });
      port.append(make(doc, 'ellipse', {
        cx: item.left + item.width / 2, cy: item.top + item.height / 2, rx: item.width / 2, ry: item.height / 2,
        fill: item.filled ? item.fill : 'none', stroke: item.outline, 'stroke-width': 1,
      }));
      items.push(port);
    }
  }
  svg.replaceChildren(...items);
}
