// The message of a failure: a modal dialog titled with the program's title,
// the message's text as text (never markup), the whole message under "Show
// Details..." where the text shows only part of it, and one OK button that
// has the focus. Enter, Space and Escape close it; the page behind it takes
// no input meanwhile, and the focus then returns where it was.

let open = null;

export function showMessage(design, message, page) {
  if (open) open.close(); // one at a time: the page behind is inert meanwhile
  const before = document.activeElement;
  const dialog = document.createElement('dialog');
  dialog.className = 'message';
  dialog.setAttribute('role', 'alertdialog');
  dialog.setAttribute('aria-modal', 'true');
  dialog.setAttribute('aria-labelledby', 'message-title');
  dialog.setAttribute('aria-describedby', 'message-text');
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
  dialog.addEventListener('cancel', () => {
    page.inert = false;
  });
  dialog.addEventListener('close', () => {
    page.inert = false;
    dialog.remove();
    open = null;
    if (before instanceof HTMLElement && before.isConnected) before.focus();
  });
  document.body.append(dialog);
  page.inert = true;
  open = dialog;
  dialog.showModal();
  ok.focus();
}
