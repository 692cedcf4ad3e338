// The regional settings for numbers: the decimal and group separators of a
// language, as the browser writes numbers in it. The first use of the
// engine's number formatting is slow (tens of milliseconds in Chromium), so
// at start-up the page has this same module read them as a worker, off its
// main thread, while the core loads.

export function separatorsOf(language) {
  let parts = [];
  try {
    parts = new Intl.NumberFormat(language || 'en').formatToParts(1234567.5);
  } catch {
    // an unknown language: the defaults below
  }
  const part = (type, fallback) => parts.find((p) => p.type === type)?.value ?? fallback;
  return { decimal: part('decimal', '.'), group: part('group', ',') };
}

// The separators of a language, read by a worker; read here where no worker
// starts or it fails.
export function separatorsAside(language) {
  return new Promise((resolve) => {
    const here = () => resolve(separatorsOf(language));
    let worker;
    try {
      worker = new Worker(new URL(import.meta.url), { type: 'module' });
    } catch {
      here();
      return;
    }
    worker.addEventListener('message', (event) => {
      worker.terminate();
      resolve(event.data);
    });
    worker.addEventListener('error', () => {
      worker.terminate();
      here();
    });
    worker.postMessage(language);
  });
}

const inWorker = typeof WorkerGlobalScope !== 'undefined' && globalThis instanceof WorkerGlobalScope;

// In the page: the separators of the browser's language, read aside from the
// moment this module runs (the page loads it ahead of the rest of its
// scripts).
export const browserSeparators = typeof document === 'undefined' ? null : separatorsAside(navigator.language);

// Run as a worker: answers the language it is sent.
if (inWorker) {
  globalThis.addEventListener('message', (event) => globalThis.postMessage(separatorsOf(String(event.data))));
}
