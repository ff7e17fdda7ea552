// The error dialog: modal, over the window shown last.
(function (page) {
  'use strict';

  let dialogCount = 0;

  // Over the middle of the window shown last, as a desktop puts a program's dialog; in the
  // middle of the page when no window shows.
  function centreOverWindow(dialog) {
    const shown = Array.from(page.windows).filter((win) => win.root.dataset.shown === 'true');
    if (!shown.length)
      return;
    const frame = shown[shown.length - 1].root.getBoundingClientRect();
    const box = dialog.getBoundingClientRect();
    const room = document.documentElement;
    dialog.style.left = `${Math.max(0, Math.min(frame.left + (frame.width - box.width) / 2, room.clientWidth - box.width))}px`;
    dialog.style.top = `${Math.max(0, Math.min(frame.top + (frame.height - box.height) / 2, room.clientHeight - box.height))}px`;
    dialog.style.transform = 'none';
  }

  // A modal dialog with the error symbol, named symbolName for a screen reader; resolves to 'ok'
  // or 'abort' and never fails. Its text and Abort are English in a German page, and marked so,
  // for a screen reader to read them in English.
  function showErrorDialog(caption, text, symbolName) {
    page.installStyle();
    const id = `orbiterra-dialog-${++dialogCount}`;
    const previousFocus = document.activeElement;
    const overlay = page.newElement('div', 'orbiterra-overlay');
    const dialog = page.newElement('div', 'orbiterra-dialog', {
      role: 'alertdialog', 'aria-modal': 'true', 'aria-labelledby': `${id}-caption`, 'aria-describedby': `${id}-text`,
    });
    const body = page.newElement('div', 'orbiterra-dialog-body');
    body.append(page.newElement('div', 'orbiterra-error-symbol', { role: 'img', 'aria-label': symbolName }, '\u2715'),
      page.newElement('p', 'orbiterra-dialog-text', { id: `${id}-text`, lang: 'en' }, text));
    const buttons = page.newElement('div', 'orbiterra-dialog-buttons');
    const ok = page.newElement('button', '', { type: 'button' }, 'OK');
    const abort = page.newElement('button', '', { type: 'button', lang: 'en' }, 'Abort');
    buttons.append(ok, abort);
    dialog.append(page.titleBar(`${id}-caption`, caption), body, buttons);
    // Nothing behind the dialog takes the mouse or the keyboard while it is open.
    const behind = Array.from(document.body.children);
    behind.forEach((element) => { element.inert = true; });
    document.body.append(overlay, dialog);
    // A click beside the buttons, on the dialog or behind it, leaves the focus on them.
    for (const element of [overlay, dialog]) {
      element.addEventListener('mousedown', (event) => {
        if (!event.target.closest('button'))
          event.preventDefault();
      });
    }
    centreOverWindow(dialog);
    ok.focus();
    return new Promise((resolve) => {
      const answer = (value) => {
        overlay.remove();
        dialog.remove();
        behind.forEach((element) => { element.inert = false; });
        if (previousFocus && previousFocus.isConnected)
          previousFocus.focus();
        resolve(value);
      };
      ok.addEventListener('click', () => answer('ok'));
      abort.addEventListener('click', () => answer('abort'));
      dialog.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
          event.preventDefault();
          answer('ok');
        } else if (event.key === 'Tab') {
          // The focus stays on the dialog's two buttons.
          event.preventDefault();
          (document.activeElement === ok ? abort : ok).focus();
        }
      });
    });
  }

  Object.assign(page, { showErrorDialog });
})(Module.page = Module.page || {});
