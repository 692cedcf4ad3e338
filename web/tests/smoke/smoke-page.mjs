// Wires the field, the button, the result and the canvas to the module.
import createSmoke from './smoke.js';

const module = await createSmoke();
const form = document.getElementById('form');
const field = document.getElementById('number');
const result = document.getElementById('result');
const canvas = document.getElementById('canvas');

function draw(side) {
  const g = canvas.getContext('2d');
  g.clearRect(0, 0, canvas.width, canvas.height);
  const px = Math.max(0, Math.min(canvas.height - 20, side * 10));
  g.fillStyle = '#2f7d4f';
  g.fillRect(10, 10, px, px);
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  const outcome = module.square(field.value.trim());
  result.textContent = outcome.text;
  result.dataset.ok = String(outcome.ok);
  draw(outcome.ok ? Math.sqrt(Number(outcome.text)) : 0);
});

document.getElementById('status').textContent =
  `${module.greet('WebAssembly')} Significand: ${module.significandBits()} bits.`;
