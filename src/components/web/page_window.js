// The window: a title bar, the menu bar's place and the client area; the application's icon; and
// the line that stays on the page once the program has ended.
(function (page) {
  'use strict';

  const preferred = { left: 0, top: 0 };
  const windows = page.windows = new Set();

  // The window stays at its place when the page is wide enough and moves left only as far as
  // needed to stay whole on a narrower one.
  function place(win) {
    const width = win.root.offsetWidth;
    const room = document.documentElement.clientWidth;
    const left = Math.max(0, Math.min(win.left, room - width));
    win.root.style.left = `${left}px`;
    win.root.style.top = `${Math.max(0, win.top)}px`;
  }

  window.addEventListener('resize', () => windows.forEach(place));

  // F10 takes the keyboard to the menu bar of the window shown last, as on the desktop.
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'F10' || event.defaultPrevented)
      return;
    const shown = Array.from(windows).filter((win) => win.menu && win.root.dataset.shown === 'true');
    if (shown.length) {
      event.preventDefault();
      shown[shown.length - 1].menu.focusBar(0);
    }
  });

  function createWindow(formId) {
    page.installStyle();
    const titleId = `orbiterra-title-${formId}`;
    const root = page.newElement('section', 'orbiterra-window', { 'data-shown': 'false', 'aria-labelledby': titleId });
    const bar = page.titleBar(titleId, '');
    // The window's title is the page's heading.
    const title = bar.firstElementChild;
    title.setAttribute('role', 'heading');
    title.setAttribute('aria-level', '1');
    const icon = page.newElement('img', '', { alt: '' });
    const close = page.newElement('button', '', { type: 'button', 'aria-label': 'Schlie\u00dfen', tabindex: '-1' }, '\u2715');
    close.addEventListener('click', () => page.post({ form: formId, kind: 'close' }));
    bar.prepend(icon);
    bar.append(close);
    const menuBar = page.newElement('ul', 'orbiterra-menubar', { role: 'menubar' });
    menuBar.hidden = true;
    const client = page.newElement('div', 'orbiterra-client');
    root.append(bar, menuBar, client);
    document.body.appendChild(root);
    const win = { formId, root, icon, title, menuBar, client, left: 0, top: 0, menu: null };
    if (appIcon)
      icon.src = appIcon;
    windows.add(win);
    return win;
  }

  function destroyWindow(win) {
    windows.delete(win);
    if (win.menu)
      win.menu.dispose();
    win.root.remove();
  }

  function setCaption(win, caption) {
    win.title.textContent = caption;
  }

  // A hidden window is placed when it shows: placing reads its laid-out width, which costs a
  // layout of the page each time.
  function placeIfShown(win) {
    if (win.root.dataset.shown === 'true')
      place(win);
  }

  function setPosition(win, left, top) {
    win.left = left;
    win.top = top;
    placeIfShown(win);
  }

  function setClientSize(win, width, height) {
    win.client.style.width = `${width}px`;
    win.client.style.height = `${height}px`;
    win.root.style.width = `${width}px`;
    placeIfShown(win);
  }

  function setShown(win, shown) {
    win.root.dataset.shown = shown ? 'true' : 'false';
    if (!shown && win.menu)
      win.menu.closeAll();
    placeIfShown(win);
  }


  let appIcon = '';

  function setIcon(icoBytes) {
    appIcon = URL.createObjectURL(new Blob([new Uint8Array(icoBytes)], { type: 'image/x-icon' }));
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = page.newElement('link', '', { rel: 'icon' });
      document.head.appendChild(link);
    }
    link.href = appIcon;
    windows.forEach((win) => { win.icon.src = appIcon; });
  }


  function ended(line) {
    document.body.appendChild(page.newElement('p', 'orbiterra-ended', { role: 'status' }, line));
  }

  Object.assign(page, { createWindow, destroyWindow, setCaption, setPosition, setClientSize, setShown, setIcon, ended });
})(Module.page = Module.page || {});
