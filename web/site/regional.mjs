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
