// The message of a failure: a modal dialog titled with the program's title,
// its texts from the core's design,
// the message's text as text (never markup), the whole message under "Show
// Details..." where the text shows only part of it, and one OK button.
// Enter, Space and Escape close it; the page behind it takes no input
// meanwhile, and the focus then returns where it was; then `closed` runs.
//
// It is shown as the page's own modal dialog rather than by showModal: the
// dialog takes the focus first and only then is the page behind made inert.
// A focus that moves while the page is inert costs the engine a walk through
// every text of the page, and a field may hold a megabyte (a tenth of a
// second in Chromium, a second on a slow phone). Escape closes it, and so
// does a phone's Back where the browser lets a dialog take it (closedby).
//
// The dialog itself takes the focus when it opens, so that a screen reader
// reads its title and text as it enters it, before the button. (With its
// button focused at once, Orca with Firefox says only "OK push button": the
// page behind leaves the accessibility tree first, and Orca's place moves
// into the dialog unspoken.) Its text is its content, not also its
// description, which Orca would read a second time. Until the focus moves on,
// Enter and Space on the dialog answer as its button does, and the button
// shows as focused.

let open = null;

export function showMessage(design, message, page, closed = () => {}) {
  if (open) open.close(); // one at a time: the page behind is inert meanwhile
  const before = document.activeElement;
  const dialog = document.createElement('dialog');
  dialog.id = 'message';
  dialog.className = 'message';
  dialog.setAttribute('role', 'alertdialog');
  dialog.setAttribute('aria-modal', 'true');
  dialog.setAttribute('aria-labelledby', 'message-title');
  dialog.tabIndex = -1;
  const heading = document.createElement('h2');
  heading.id = 'message-title';
  heading.textContent = design.title;
  const text = document.createElement('p');
  text.id = 'message-text';
  text.textContent = message.shown;
  dialog.append(heading, text);
  if (message.details) {
    const details = document.createElement('details');
    const summary = document.createElement('summary');
    summary.textContent = design.showDetails;
    const whole = document.createElement('pre');
    details.append(summary, whole);
    // The whole message may be megabytes: laid out only when asked for.
    details.addEventListener('toggle', () => {
      if (details.open && !whole.textContent) whole.textContent = message.details;
    });
    dialog.append(details);
  }
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  const ok = document.createElement('button');
  ok.type = 'button';
  ok.textContent = design.messageButton;
  buttons.append(ok);
  dialog.append(buttons);
  // The page takes input again before the focus goes back to it.
  ok.addEventListener('click', () => {
    page.inert = false;
    dialog.close();
  });
  // Space closes on its release, as a button's does: the page behind, which
  // has the focus by then, never sees the key.
  dialog.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
      event.preventDefault();
      page.inert = false;
      dialog.close();
      return;
    }
    if (event.target !== dialog || event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === 'Enter' || event.key === ' ') event.preventDefault();
    if (event.key === 'Enter') ok.click();
  });
  dialog.addEventListener('keyup', (event) => {
    if (event.target !== dialog || event.key !== ' ') return;
    event.preventDefault();
    ok.click();
  });
  dialog.addEventListener('cancel', () => {
    page.inert = false;
  });
  dialog.addEventListener('close', () => {
    page.inert = false;
    dialog.remove();
    open = null;
    if (before instanceof HTMLElement && before.isConnected) before.focus();
    closed();
  });
  dialog.setAttribute('closedby', 'closerequest');
  document.body.append(dialog);
  open = dialog;
  dialog.show();
  dialog.focus();
  page.inert = true;
}
