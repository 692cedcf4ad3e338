// Key chords as the tests write them: 'Enter', 'Shift+Tab', 'Control+a',
// 'ArrowLeft', a single character. Names are those of KeyboardEvent.key.
export const MODIFIERS = ['Control', 'Shift', 'Alt', 'Meta'];

export function parseChord(chord) {
  const parts = chord === '+' ? ['+'] : chord.split(/\+(?!$)/);
  const key = parts.pop();
  for (const modifier of parts) {
    if (!MODIFIERS.includes(modifier)) throw new Error(`Unknown modifier '${modifier}' in '${chord}'`);
  }
  return { modifiers: parts, key };
}

// W3C WebDriver's code points for the keys that are not characters.
export const WEBDRIVER_KEYS = {
  Cancel: '\uE001', Help: '\uE002', Backspace: '\uE003', Tab: '\uE004', Clear: '\uE005',
  Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Pause: '\uE00B',
  Escape: '\uE00C', ' ': '\uE00D', Space: '\uE00D', PageUp: '\uE00E', PageDown: '\uE00F',
  End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017', F1: '\uE031', F2: '\uE032',
  F3: '\uE033', F4: '\uE034', F5: '\uE035', F6: '\uE036', F7: '\uE037', F8: '\uE038',
  F9: '\uE039', F10: '\uE03A', F11: '\uE03B', F12: '\uE03C', Meta: '\uE03D',
};

export function webdriverKey(key) {
  if (WEBDRIVER_KEYS[key]) return WEBDRIVER_KEYS[key];
  if ([...key].length === 1) return key;
  throw new Error(`No WebDriver key for '${key}'`);
}
