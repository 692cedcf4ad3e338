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
// milliseconds in Chromium) and readies it for every thread of the page. The
// page loads this module ahead of its other scripts, and the module starts
// itself as a worker that makes that first use, off the page's main thread,
// while the core loads; the page then reads its settings at once.
if (typeof WorkerGlobalScope !== 'undefined' && globalThis instanceof WorkerGlobalScope) {
  separatorsOf(globalThis.navigator.language);
  globalThis.close();
} else if (typeof document !== 'undefined') {
  try {
    new Worker(new URL(import.meta.url), { type: 'module' });
  } catch {
    // no worker: the page makes that first use itself
  }
}
