// The window: a title bar, the menu bar's place and the client area; the application's icon; and
// the line that stays on the page once the program has ended.
(function (page) {
  'use strict';

  const windows = page.windows = new Set();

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

  // The application's icon: the one the program gives, or else the page's own 16 and 32 pixel
  // icons.
  let appIcon = '';

  function showIcon(img) {
    if (appIcon) {
      img.src = appIcon;
      return;
    }
    const links = Array.from(document.querySelectorAll('link[rel="icon"][sizes]'));
    const sized = (size) => links.find((link) => link.getAttribute('sizes') === `${size}x${size}`);
    if (sized(16))
      img.setAttribute('src', sized(16).getAttribute('href'));
    if (sized(32))
      img.setAttribute('srcset', `${sized(32).getAttribute('href')} 2x`);
  }

  // The page's main content is the program's: its windows and the line that it has ended go
  // into the page's <main> where it has one.
  const contentParent = () => document.querySelector('main') || document.body;

  function createWindow(formId) {
    // The main window is in the page's markup from the start and taken over as it is.
    const markup = Array.from(windows).find((win) => win.fromMarkup && win.formId === formId);
    if (markup) {
      markup.fromMarkup = false;
      return markup;
    }
    page.installStyle();
    const titleId = `orbiterra-title-${formId}`;
    const root = page.newElement('section', 'orbiterra-window',
      { 'data-form': String(formId), 'data-shown': 'false', 'aria-labelledby': titleId });
    const bar = page.titleBar(titleId, '');
    // The window's title is the page's heading.
    const title = bar.firstElementChild;
    title.setAttribute('role', 'heading');
    title.setAttribute('aria-level', '1');
    const icon = page.newElement('img', '', { alt: '' });
    showIcon(icon);
    const close = page.newElement('button', '', { type: 'button', 'aria-label': 'Schlie\u00dfen', tabindex: '-1' }, '\u2715');
    bar.prepend(icon);
    bar.append(close);
    const menuBar = page.newElement('ul', 'orbiterra-menubar', { role: 'menubar' });
    menuBar.hidden = true;
    const client = page.newElement('div', 'orbiterra-client');
    root.append(bar, menuBar, client);
    contentParent().appendChild(root);
    return track(root);
  }

  // The window of `root`, with its parts and its close button's behaviour.
  function track(root) {
    const bar = root.querySelector(':scope > .orbiterra-titlebar');
    const win = {
      formId: Number(root.dataset.form), root,
      icon: bar.querySelector(':scope > img'),
      title: bar.querySelector(':scope > .orbiterra-title'),
      menuBar: root.querySelector(':scope > .orbiterra-menubar'),
      client: root.querySelector(':scope > .orbiterra-client'),
      menu: null, controls: 0, fromMarkup: false,
    };
    bar.querySelector(':scope > button').addEventListener('click', () => page.post({ form: win.formId, kind: 'close' }));
    windows.add(win);
    return win;
  }

  // The windows in the page's markup answer the user from the moment this script runs: their
  // menu choices wait in the event queue until the program takes them.
  function adoptMarkup() {
    for (const root of document.querySelectorAll('section.orbiterra-window[data-form]')) {
      const win = track(root);
      win.fromMarkup = true;
      page.menuFromMarkup(win);
      page.measureLabels(win);
    }
  }

  function destroyWindow(win) {
    windows.delete(win);
    if (win.menu)
      win.menu.dispose();
    win.root.remove();
  }

  function setCaption(win, caption) {
    if (win.title.textContent !== caption)
      win.title.textContent = caption;
  }

  // The style sheet keeps the window at its place when the page is wide enough and moves it
  // left only as far as needed to stay whole on a narrower one; nothing here reads the layout.
  function setPosition(win, left, top) {
    page.setStyle(win.root, { '--left': `${left}px`, '--top': `${top}px` });
  }

  function setClientSize(win, width, height) {
    page.setStyle(win.client, { width: `${width}px`, height: `${height}px` });
    page.setStyle(win.root, { '--width': `${width}px` });
    win.width = width;
    updateLayout(win);
  }

  // A window that does not fit the page's width (its two borders included) is laid out narrow
  // (the style sheet's data-layout="narrow"); one that fits stays as designed. Judged when the
  // program gives the window its size (a window taken over from the markup too) and again
  // whenever the page's width changes: a turned phone, a zoom.
  function updateLayout(win) {
    const layout = win.width && innerWidth < win.width + 2 ? 'narrow' : 'designed';
    if (win.root.dataset.layout !== layout)
      win.root.dataset.layout = layout;
    win.client.querySelectorAll(':scope > .orbiterra-memo').forEach(page.fitMemo);
  }
  addEventListener('resize', () => windows.forEach(updateLayout));

  function setShown(win, shown) {
    const value = shown ? 'true' : 'false';
    if (win.root.dataset.shown !== value)
      win.root.dataset.shown = value;
    if (!shown && win.menu)
      win.menu.closeAll();
  }

  // A page with icon files of its own (the web version's) shows those: they are the program's
  // icon drawn for the page, and a picture made in script (a blob: address) would need an
  // exception in a Content-Security-Policy. Elsewhere the program's icon takes the place of the
  // page's, in every size.
  function setIcon(icoBytes) {
    if (document.querySelector('link[rel="icon"][sizes]'))
      return;
    appIcon = URL.createObjectURL(new Blob([new Uint8Array(icoBytes)], { type: 'image/x-icon' }));
    document.querySelectorAll('link[rel="icon"]').forEach((link) => link.remove());
    document.head.appendChild(page.newElement('link', '', { rel: 'icon', href: appIcon }));
    windows.forEach((win) => {
      win.icon.removeAttribute('srcset');
      showIcon(win.icon);
    });
  }

  function ended(line) {
    contentParent().appendChild(page.newElement('p', 'orbiterra-ended', { role: 'status' }, line));
  }

  Object.assign(page, { adoptMarkup, createWindow, destroyWindow, setCaption, setPosition, setClientSize, setShown, setIcon, ended });
})(Module.page = Module.page || {});
