// The regional settings for numbers: the decimal and group separators of a
// language, as the browser writes numbers in it.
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

// The first use of the engine's number formatting is slow (tens of
// milliseconds in Chromium). When the page loads this module, it starts
// itself as a worker, which reads the settings of the page's language off
// the page's main thread and hands them over (regionalAtStart), while the
// core loads; null where the browser has no module workers, and the page
// reads them itself.
export let regionalAtStart = Promise.resolve(null);
if (typeof WorkerGlobalScope !== 'undefined' && globalThis instanceof WorkerGlobalScope) {
  globalThis.onmessage = (event) => {
    globalThis.postMessage(separatorsOf(String(event.data)));
    globalThis.close();
  };
} else if (typeof document !== 'undefined') {
  regionalAtStart = new Promise((resolve) => {
    try {
      const worker = new Worker(new URL(import.meta.url), { type: 'module' });
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = () => resolve(null);
      worker.postMessage(navigator.language);
    } catch {
      resolve(null);
    }
  });
}
