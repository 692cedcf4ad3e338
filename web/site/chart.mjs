// Paints a chart's scene on a canvas, crisp at any device pixel ratio, and
// turns the mouse and fingers on a chart into the view's rules: a left drag or
// one finger zooms or restores, a right drag or two fingers scroll, a pinch
// zooms about its centre.

// The design's fonts; on a small screen a size larger, to be read at arm's length.
const DESIGN_FONTS = { title: 'bold 13px', axisTitle: 'bold 13px', label: '11px' }; // 8 points at 96 dpi
const LARGE_FONTS = { title: 'bold 16px', axisTitle: 'bold 15px', label: '14px' };
let fonts = DESIGN_FONTS;
const FAMILY = '"Liberation Sans", Arial, sans-serif';
const fontOf = (style) => `${fonts[style]} ${FAMILY}`;

const measuring = document.createElement('canvas').getContext('2d');
let heights = {};

// The height of a line of text in a font, in whole pixels, as Qt's font
// metrics give it: the ascent and the descent, each rounded up.
export function lineHeight(font) {
  measuring.font = font;
  const m = measuring.measureText('Xg');
  return Math.ceil(m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent) +
    Math.ceil(m.fontBoundingBoxDescent ?? m.actualBoundingBoxDescent);
}

export function useLargeText(large) {
  fonts = large ? LARGE_FONTS : DESIGN_FONTS;
  heights = {};
}

// Whole-pixel text sizes, as the scene asks for them.
export const chartMeasure = {
  width(style, text) {
    measuring.font = fontOf(style);
    return Math.round(measuring.measureText(text).width);
  },
  height(style) {
    if (!(style in heights)) heights[style] = lineHeight(fontOf(style));
    return heights[style];
  },
};

const rgb = (c) => `rgb(${c[0]}, ${c[1]}, ${c[2]})`;

export function paintScene(canvas, scene) {
  if (!scene) return;
  const scale = window.devicePixelRatio || 1;
  const width = Math.round(scene.width * scale);
  const height = Math.round(scene.height * scale);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const ctx = canvas.getContext('2d');
  // Lines and fills on whole device pixels: every line is the same width.
  const px = (v) => Math.round(v * scale);
  const size = (v) => Math.max(1, Math.round(v * scale));
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = rgb(scene.background);
  ctx.fillRect(0, 0, width, height);
  for (const item of scene.items) {
    if (item.kind === 'line') {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = rgb(item.colour);
      const w = size(1);
      const horizontal = item.y1 === item.y2;
      const from = horizontal ? px(Math.min(item.x1, item.x2)) : px(Math.min(item.y1, item.y2));
      const to = (horizontal ? px(Math.max(item.x1, item.x2)) : px(Math.max(item.y1, item.y2))) + w;
      const across = horizontal ? px(item.y1) : px(item.x1);
      const dash = item.dotted ? w : to - from;
      const period = item.dotted ? 3 * w : to - from;
      for (let at = from; at < to; at += Math.max(period, 1)) {
        const length = Math.min(dash, to - at);
        if (horizontal) ctx.fillRect(at, across, length, w);
        else ctx.fillRect(across, at, w, length);
      }
    } else if (item.kind === 'fill') {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = rgb(item.colour);
      ctx.fillRect(px(item.box.left), px(item.box.top), size(item.box.width), size(item.box.height));
    } else if (item.kind === 'text') {
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      if (item.turned) {
        ctx.translate(item.originX, item.originY);
        ctx.rotate(-Math.PI / 2);
      }
      ctx.font = fontOf(item.style);
      ctx.fillStyle = rgb(item.colour);
      ctx.textBaseline = 'alphabetic';
      const m = ctx.measureText(item.text);
      const ascent = m.fontBoundingBoxAscent ?? m.actualBoundingBoxAscent;
      let x = item.box.left;
      if (item.align === 'end') x += item.box.width - m.width;
      else if (item.align === 'centre') x += (item.box.width - m.width) / 2;
      let y = item.box.top;
      if (item.middle) y += (item.box.height - chartMeasure.height(item.style)) / 2;
      ctx.fillText(item.text, x, y + ascent);
    } else if (item.kind === 'ellipse') {
      ctx.setTransform(scale, 0, 0, scale, 0, 0);
      ctx.save();
      ctx.beginPath();
      ctx.rect(item.clip.left, item.clip.top, item.clip.width, item.clip.height);
      ctx.clip();
      ctx.beginPath();
      ctx.ellipse(item.left + item.width / 2, item.top + item.height / 2, item.width / 2, item.height / 2, 0, 0,
                  2 * Math.PI);
      ctx.fillStyle = rgb(item.fill);
      ctx.fill();
      ctx.lineWidth = 1;
      ctx.strokeStyle = rgb(item.outline);
      ctx.stroke();
      ctx.restore();
    }
  }
  ctx.setTransform(1, 0, 0, 1, 0, 0);
}

// Mouse and touch on a chart. Positions are CSS pixels within the canvas.
export class Gestures {
  constructor(canvas, band, on) {
    this.canvas = canvas;
    this.band = band;
    this.on = on;
    this.pointers = new Map(); // touches down, by pointer id
    this.drag = null; // {x, y}: where a zoom drag started
    this.scrolling = null; // {x, y}: the last position of a scroll drag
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
    if (e.pointerType === 'touch') {
      this.pointers.set(e.pointerId, p);
      if (this.pointers.size === 1) this.startZoom(p);
      else this.startTwoFingers();
      e.preventDefault();
      return;
    }
    if (e.button === 0) this.startZoom(p);
    else if (e.button === 2) this.scrolling = p;
    e.preventDefault();
  }

  move(e) {
    const p = this.at(e);
    if (e.pointerType === 'touch' && this.pointers.has(e.pointerId)) {
      this.pointers.set(e.pointerId, p);
      if (this.pointers.size >= 2) this.moveTwoFingers();
      else if (this.drag) this.showBand(p);
      return;
    }
    if (this.drag) this.showBand(p);
    if (this.scrolling) {
      const dx = p.x - this.scrolling.x;
      const dy = p.y - this.scrolling.y;
      this.scrolling = p;
      if (dx !== 0 || dy !== 0) this.on.scroll(dx, dy);
    }
  }

  up(e) {
    const p = this.at(e);
    if (e.pointerType === 'touch') {
      if (!this.pointers.has(e.pointerId)) return;
      this.pointers.delete(e.pointerId);
      if (this.drag && this.pointers.size === 0) this.endZoom(p);
      if (this.pointers.size === 1) this.two = null;
      return;
    }
    if (e.button === 0 && this.drag) this.endZoom(p);
    if (e.button === 2) this.scrolling = null;
  }

  cancel(e) {
    if (e.pointerType === 'touch') this.pointers.delete(e.pointerId);
    if (this.pointers.size === 0) {
      this.drag = null;
      this.two = null;
      this.scrolling = null;
      this.band.hidden = true;
    }
  }

  startZoom(p) {
    this.drag = p;
    this.showBand(p);
  }

  showBand(p) {
    const left = Math.min(this.drag.x, p.x);
    const top = Math.min(this.drag.y, p.y);
    this.band.style.setProperty('--band-left', `${left}px`);
    this.band.style.setProperty('--band-top', `${top}px`);
    this.band.style.setProperty('--band-width', `${Math.abs(p.x - this.drag.x)}px`);
    this.band.style.setProperty('--band-height', `${Math.abs(p.y - this.drag.y)}px`);
    this.band.hidden = false;
  }

  endZoom(p) {
    const start = this.drag;
    this.drag = null;
    this.band.hidden = true;
    this.on.leftDrag(start.x, start.y, p.x, p.y);
  }

  // Two fingers: their centre scrolls, their spread zooms about it.
  twoFingers() {
    const [a, b] = [...this.pointers.values()];
    return { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2, spread: Math.hypot(a.x - b.x, a.y - b.y) };
  }

  startTwoFingers() {
    this.drag = null;
    this.band.hidden = true;
    this.two = this.twoFingers();
  }

  moveTwoFingers() {
    const now = this.twoFingers();
    const before = this.two ?? now;
    this.two = now;
    if (now.x !== before.x || now.y !== before.y) this.on.scroll(now.x - before.x, now.y - before.y);
    if (before.spread > 0 && now.spread > 0 && Math.abs(now.spread / before.spread - 1) > 0.002) {
      this.on.pinch(now.x, now.y, before.spread / now.spread);
    }
  }
}
