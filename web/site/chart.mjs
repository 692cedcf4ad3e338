// Paints a chart's scene on a canvas, crisp at any device pixel ratio, and
// passes the mouse and fingers on a chart to the core, whose rules zoom and
// scroll the view.

const measuring = document.createElement('canvas').getContext('2d');

// A font's ascent and descent as a canvas measures them.
function fontMetrics(font) {
  measuring.font = font;
  const m = measuring.measureText('Xg');
  return { ascent: m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent,
           descent: m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent };
}

// Text sizes in the page's fonts, as the core asks for them: a font is a
// size in CSS pixels and a weight, in the one family. The height of a line
// is in whole pixels, as Qt's font metrics give it: the ascent and the
// descent, each rounded up; a text's top is its ascent above its baseline.
export function measureIn(family) {
  const metrics = new Map();
  const fontOf = (size, bold) => `${bold ? 'bold ' : ''}${size}px ${family}`;
  const metricsOf = (size, bold) => {
    const key = `${size}/${bold}`;
    if (!metrics.has(key)) metrics.set(key, fontMetrics(fontOf(size, bold)));
    return metrics.get(key);
  };
  return {
    family,
    fontOf,
    height(size, bold) {
      const m = metricsOf(size, bold);
      return Math.ceil(m.ascent) + Math.ceil(m.descent);
    },
    ascent: (size, bold) => metricsOf(size, bold).ascent,
    width(size, bold, text) {
      measuring.font = fontOf(size, bold);
      return measuring.measureText(text).width;
    },
  };
}

// Paints a scene as it says: lines and fills on the device pixels the core
// gives for the screen's scale (a line's as left, top, width and height of
// each rectangle in turn), each text from its start point.
export function paintScene(canvas, scene, measure, pixels) {
  if (!scene) return;
  const scale = window.devicePixelRatio || 1;
  const width = Math.round(scene.width * scale);
  const height = Math.round(scene.height * scale);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const ctx = canvas.getContext('2d');
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = scene.background;
  ctx.fillRect(0, 0, width, height);
  for (const item of scene.items) {
    if (item.kind === 'line') {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = item.colour;
      const r = pixels.line(item.x1, item.y1, item.x2, item.y2, item.dotted, scale);
      for (let k = 0; k < r.length; k += 4) ctx.fillRect(r[k], r[k + 1], r[k + 2], r[k + 3]);
    } else if (item.kind === 'fill') {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = item.colour;
      const r = pixels.fill(item.box, scale);
      ctx.fillRect(r.left, r.top, r.width, r.height);
    } else if (item.kind === 'text') {
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      if (item.turned) {
        ctx.translate(item.originX, item.originY);
        ctx.rotate(-Math.PI / 2);
      }
      ctx.font = measure.fontOf(item.font.size, item.font.bold);
      ctx.fillStyle = item.colour;
      ctx.textBaseline = 'alphabetic';
      ctx.fillText(item.text, item.x, item.y + measure.ascent(item.font.size, item.font.bold));
    } else if (item.kind === 'ellipse') {
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      ctx.save();
      ctx.beginPath();
      ctx.rect(item.clip.left, item.clip.top, item.clip.width, item.clip.height);
      ctx.clip();
      ctx.beginPath();
      ctx.ellipse(item.left + item.width / 2, item.top + item.height / 2, item.width / 2, item.height / 2, 0, 0,
                  2 * Math.PI);
      if (item.filled) {
        ctx.fillStyle = item.fill;
        ctx.fill();
      }
      ctx.lineWidth = 1;
      ctx.strokeStyle = item.outline;
      ctx.stroke();
      ctx.restore();
    }
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}

// Shows the rubber band of a zoom drag, or hides it.
export function showBand(band, at) {
  if (!at) {
    band.hidden = true;
    return;
  }
  const { from, to } = at;
  band.style.setProperty('--band-left', `${Math.min(from.x, to.x)}px`);
  band.style.setProperty('--band-top', `${Math.min(from.y, to.y)}px`);
  band.style.setProperty('--band-width', `${Math.abs(to.x - from.x)}px`);
  band.style.setProperty('--band-height', `${Math.abs(to.y - from.y)}px`);
  band.hidden = false;
}

// Mouse and touch on a chart, passed on as the core takes them: the mouse
// with its button, one finger as the main button, two fingers by their
// midpoint and spread. Positions are CSS pixels within the canvas.
export class Gestures {
  constructor(canvas, on) {
    this.canvas = canvas;
    this.on = on;
    this.pointers = new Map(); // touches down, by pointer id
    this.two = false; // two fingers down since the last time none was
    canvas.addEventListener('pointerdown', (e) => this.down(e));
    canvas.addEventListener('pointermove', (e) => this.move(e));
    canvas.addEventListener('pointerup', (e) => this.up(e));
    canvas.addEventListener('pointercancel', (e) => this.cancel(e));
    canvas.addEventListener('lostpointercapture', (e) => this.cancel(e));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  at(e) {
    const r = this.canvas.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  }

  down(e) {
    const p = this.at(e);
    try {
      this.canvas.setPointerCapture(e.pointerId);
    } catch {
      // a pointer that is already gone
    }
    e.preventDefault();
    if (e.pointerType === 'touch') {
      this.pointers.set(e.pointerId, p);
      if (this.pointers.size === 1) this.on.press(0, p.x, p.y);
      else {
        this.two = true;
        this.on.cancel(); // two fingers end the zoom drag of one, and start again
        this.moveTwoFingers();
      }
      return;
    }
    this.on.press(e.button, p.x, p.y);
  }

  move(e) {
    const p = this.at(e);
    if (e.pointerType === 'touch') {
      if (!this.pointers.has(e.pointerId)) return;
      this.pointers.set(e.pointerId, p);
      if (this.pointers.size >= 2) this.moveTwoFingers();
      else if (!this.two) this.on.move(p.x, p.y);
      return;
    }
    this.on.move(p.x, p.y);
  }

  up(e) {
    const p = this.at(e);
    if (e.pointerType === 'touch') {
      if (!this.pointers.has(e.pointerId)) return;
      this.pointers.delete(e.pointerId);
      if (this.pointers.size === 0) {
        if (!this.two) this.on.release(0, p.x, p.y);
        this.two = false;
      }
      return;
    }
    this.on.release(e.button, p.x, p.y);
  }

  cancel(e) {
    if (e.pointerType === 'touch') this.pointers.delete(e.pointerId);
    if (this.pointers.size === 0) {
      this.two = false;
      this.on.cancel();
    }
  }

  twoFingers() {
    const [a, b] = [...this.pointers.values()];
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2, spread: Math.hypot(a.x - b.x, a.y - b.y) };
  }

  moveTwoFingers() {
    const { x, y, spread } = this.twoFingers();
    this.on.fingers(x, y, spread);
  }
}
