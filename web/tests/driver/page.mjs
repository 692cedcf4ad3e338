// What every adapter shares: the page-side helpers and the calls built on
// evaluation alone. An adapter supplies call(source, args) and
// callOn(handle, source, args), which run a function's source in the page.
import { pageAccessible } from './accessible.mjs';

export const ACCESSIBLE = `(${pageAccessible})()`;

// Turns console calls, uncaught errors, rejected promises and
// Content-Security-Policy violations into records that any engine can read
// back from the page. Engines with their own console reporting still get the
// CSP violations this way, as console errors.
export function pageRecorder() {
  if (window.__driverLog) return;
  const log = { console: [], errors: [] };
  Object.defineProperty(window, '__driverLog', { value: log });
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type];
    console[type] = function (...args) {
      log.console.push({ type: type === 'warn' ? 'warning' : type, text: args.map(String).join(' ') });
      return original.apply(this, args);
    };
  }
  addEventListener('error', (event) => log.errors.push(String(event.error ?? event.message)));
  addEventListener('unhandledrejection', (event) => log.errors.push(`Unhandled rejection: ${event.reason}`));
  document.addEventListener('securitypolicyviolation', (event) => {
    console.error(`Content-Security-Policy: ${event.violatedDirective} blocked ${event.blockedURI || 'inline code'}`
      + ` at ${event.sourceFile}:${event.lineNumber}`);
  });
}

// Only the CSP part, for engines that report console messages themselves.
export function pageCspReporter() {
  document.addEventListener('securitypolicyviolation', (event) => {
    console.error(`Content-Security-Policy: ${event.violatedDirective} blocked ${event.blockedURI || 'inline code'}`
      + ` at ${event.sourceFile}:${event.lineNumber}`);
  });
}

export function sourceOf(fn) {
  const source = typeof fn === 'function' ? fn.toString() : String(fn);
  if (!/^\s*(async\s+)?(function\b|\(|[\w$]+\s*=>)/.test(source)) {
    throw new Error('evaluate() wants a function or the source of one');
  }
  return source;
}

export class BasePage {
  constructor(engine, capabilities) {
    this.engine = engine;
    this.capabilities = capabilities;
  }

  async text(handle) {
    return this.callOn(handle, `(el) => (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement
      || el instanceof HTMLSelectElement) ? el.value : el.innerText`, []);
  }

  async attribute(handle, name) {
    return this.callOn(handle, '(el, name) => el.getAttribute(name)', [name]);
  }

  // Role and accessible name as the page-side computation sees them.
  async describe(handle) {
    return this.callOn(handle, `(el) => ${ACCESSIBLE}.describe(el)`, []);
  }

  async focused() {
    return this.call(`() => { const a = ${ACCESSIBLE}; return a.describe(a.focused()); }`, []);
  }

  async evaluate(fn, ...args) {
    return this.call(sourceOf(fn), args);
  }
}
