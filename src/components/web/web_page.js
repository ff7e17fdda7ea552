// The page's half of the web backend: the window's elements and their styles, the menu bar's
// mouse and keyboard behaviour, the error dialog, and fetching and decoding pictures. The C++
// peers (web_*.cpp) call these through Module.web. Whatever the user does arrives as an event
// in one queue, which the C++ event loop takes one at a time: while a command runs, the next
// waits, as in a desktop program's message queue.
Module.web = (() => {
  'use strict';

  const style = `
.orbiterra-window {
  position: absolute; box-sizing: content-box; border: 1px solid #6b7280;
  background: #f0f0f0; color: #000; font: 13px system-ui, "DejaVu Sans", sans-serif;
  box-shadow: 0 6px 24px rgba(0, 0, 0, 0.35); user-select: none;
}
.orbiterra-window[data-shown="false"] { visibility: hidden; }
.orbiterra-titlebar {
  display: flex; align-items: center; gap: 6px; height: 30px; padding: 0 4px 0 8px;
  background: #1f4e8c; color: #fff;
}
.orbiterra-titlebar img { width: 16px; height: 16px; }
.orbiterra-titlebar .orbiterra-title { flex: 1; font-weight: 600; }
.orbiterra-titlebar button {
  width: 28px; height: 24px; border: 0; background: transparent; color: #fff; font: inherit; font-size: 16px;
}
.orbiterra-titlebar button:hover, .orbiterra-titlebar button:focus-visible { background: #c42b1c; outline: none; }
.orbiterra-menubar {
  display: flex; flex-wrap: wrap; margin: 0; padding: 0; list-style: none;
  background: #fff; border-bottom: 1px solid #d0d0d0;
}
.orbiterra-menubar li { position: relative; list-style: none; }
.orbiterra-menubar [role="menuitem"] {
  display: block; border: 0; margin: 0; padding: 4px 9px; background: transparent; color: inherit;
  font: inherit; text-align: left; white-space: nowrap; cursor: default;
}
.orbiterra-menubar [role="menuitem"]:focus { outline: none; background: #cce4f7; }
.orbiterra-menubar [role="menuitem"][aria-expanded="true"] { background: #cce4f7; }
.orbiterra-menu {
  position: absolute; left: 0; top: 100%; z-index: 10; min-width: 130px; margin: 0; padding: 2px;
  list-style: none; background: #fff; border: 1px solid #a0a0a0; box-shadow: 2px 2px 6px rgba(0, 0, 0, 0.25);
}
.orbiterra-menu[hidden] { display: none; }
.orbiterra-menu [role="menuitem"] { width: 100%; padding: 4px 24px 4px 20px; }
.orbiterra-client { position: relative; overflow: hidden; }
.orbiterra-client > * { position: absolute; box-sizing: border-box; margin: 0; }
.orbiterra-memo {
  resize: none; overflow: hidden; padding: 2px 3px; border: 1px solid #7a7a7a; background: #fff;
  color: #000; font: inherit; white-space: pre-wrap; overflow-wrap: break-word; user-select: text;
}
.orbiterra-label { white-space: pre; font: inherit; line-height: normal; }
.orbiterra-image { overflow: hidden; }
.orbiterra-image canvas { display: block; }
.orbiterra-overlay { position: fixed; inset: 0; z-index: 100; background: rgba(0, 0, 0, 0.08); }
.orbiterra-dialog {
  position: fixed; left: 50%; top: 40%; transform: translate(-50%, -50%); z-index: 101;
  min-width: 300px; max-width: 600px; border: 1px solid #6b7280; background: #f0f0f0; color: #000;
  font: 13px system-ui, "DejaVu Sans", sans-serif; box-shadow: 0 8px 30px rgba(0, 0, 0, 0.4);
}
.orbiterra-dialog .orbiterra-titlebar { height: 28px; }
.orbiterra-dialog-body { display: flex; gap: 14px; align-items: flex-start; padding: 18px 18px 10px; background: #fff; }
.orbiterra-error-symbol {
  flex: none; width: 32px; height: 32px; border-radius: 50%; background: #c42b1c; color: #fff;
  font: bold 22px/32px sans-serif; text-align: center;
}
.orbiterra-dialog-text { margin: 6px 0 0; white-space: pre-wrap; overflow-wrap: anywhere; user-select: text; }
.orbiterra-dialog-buttons { display: flex; justify-content: flex-end; gap: 8px; padding: 10px 14px; }
.orbiterra-dialog-buttons button { min-width: 80px; padding: 4px 10px; font: inherit; }
.orbiterra-dialog-buttons button:focus-visible { outline: 2px solid #1f4e8c; outline-offset: 1px; }
.orbiterra-ended { margin: 40px; font: 16px system-ui, "DejaVu Sans", sans-serif; }
`;

  // A new element of the class, with the attributes and the text given.
  function newElement(tag, className, attributes = {}, text = '') {
    const made = document.createElement(tag);
    if (className)
      made.className = className;
    for (const name of Object.keys(attributes))
      made.setAttribute(name, attributes[name]);
    if (text)
      made.textContent = text;
    return made;
  }

  // The title bar of a window or a dialog: its caption is the element with this id.
  function titleBar(id, caption) {
    const bar = newElement('div', 'orbiterra-titlebar');
    bar.appendChild(newElement('span', 'orbiterra-title', { id }, caption));
    return bar;
  }

  function installStyle() {
    if (document.getElementById('orbiterra-style'))
      return;
    document.head.appendChild(newElement('style', '', { id: 'orbiterra-style' }, style));
  }

  // --- The event queue ------------------------------------------------------------------

  const queue = [];
  let wake = null;

  function post(event) {
    queue.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve(queue.shift());
    }
  }

  // The next event; the promise never fails.
  function nextEvent() {
    if (queue.length)
      return Promise.resolve(queue.shift());
    return new Promise((resolve) => { wake = resolve; });
  }

  function pendingEvent() {
    return queue.length ? queue.shift() : null;
  }

  // --- The window -----------------------------------------------------------------------

  const preferred = { left: 0, top: 0 };
  const windows = new Set();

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
    installStyle();
    const titleId = `orbiterra-title-${formId}`;
    const root = newElement('section', 'orbiterra-window', { 'data-shown': 'false', 'aria-labelledby': titleId });
    const bar = titleBar(titleId, '');
    const title = bar.firstElementChild;
    const icon = newElement('img', '', { alt: '' });
    const close = newElement('button', '', { type: 'button', 'aria-label': 'Schlie\u00dfen', tabindex: '-1' }, '\u2715');
    close.addEventListener('click', () => post({ form: formId, kind: 'close' }));
    bar.prepend(icon);
    bar.append(close);
    const menuBar = newElement('ul', 'orbiterra-menubar', { role: 'menubar' });
    menuBar.hidden = true;
    const client = newElement('div', 'orbiterra-client');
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

  // --- The menu bar ---------------------------------------------------------------------

  // entries: [{caption, parent, opensMenu}] in the order of a walk through the menu tree.
  function setMenu(win, entries) {
    if (win.menu)
      win.menu.dispose();
    win.menuBar.replaceChildren();
    win.menuBar.hidden = entries.length === 0;
    win.menu = entries.length ? new MenuBar(win, entries) : null;
  }

  class MenuBar {
    constructor(win, entries) {
      this.win = win;
      this.barItems = [];   // the bar's items, in order
      this.menus = new Map(); // bar item -> its menu element
      const containers = [];
      entries.forEach((entry, index) => {
        const item = newElement('button', '',
          { type: 'button', role: 'menuitem', tabindex: '-1', 'data-entry': String(index) }, entry.caption);
        const holder = newElement('li', '', { role: 'none' });
        holder.appendChild(item);
        (entry.parent < 0 ? win.menuBar : containers[entry.parent]).appendChild(holder);
        if (entry.parent < 0)
          this.barItems.push(item);
        if (entry.opensMenu) {
          const menu = newElement('ul', 'orbiterra-menu', { role: 'menu', 'aria-label': entry.caption });
          menu.hidden = true;
          holder.appendChild(menu);
          containers[index] = menu;
          item.setAttribute('aria-haspopup', 'menu');
          item.setAttribute('aria-expanded', 'false');
          this.menus.set(item, menu);
        }
      });
      if (this.barItems.length)
        this.barItems[0].tabIndex = 0;
      this.onKey = (event) => this.key(event);
      this.onClick = (event) => this.click(event);
      this.onHover = (event) => this.hover(event);
      this.onOutside = (event) => {
        if (!win.menuBar.contains(event.target))
          this.closeAll();
      };
      this.onFocusOut = (event) => {
        if (!win.menuBar.contains(event.relatedTarget))
          this.closeAll();
      };
      win.menuBar.addEventListener('keydown', this.onKey);
      win.menuBar.addEventListener('click', this.onClick);
      win.menuBar.addEventListener('mouseover', this.onHover);
      win.menuBar.addEventListener('focusout', this.onFocusOut);
      win.menuBar.addEventListener('focusin', (event) => {
        if (!win.menuBar.contains(event.relatedTarget))
          this.returnFocus = event.relatedTarget;
      });
      document.addEventListener('pointerdown', this.onOutside, true);
    }

    dispose() {
      document.removeEventListener('pointerdown', this.onOutside, true);
    }

    openItem() {
      return this.barItems.find((item) => item.getAttribute('aria-expanded') === 'true') || null;
    }

    closeAll() {
      this.menus.forEach((menu, item) => {
        item.setAttribute('aria-expanded', 'false');
        menu.hidden = true;
      });
    }

    open(barItem, focusFirst) {
      this.closeAll();
      const menu = this.menus.get(barItem);
      this.focusBarItem(barItem);
      if (!menu)
        return;
      barItem.setAttribute('aria-expanded', 'true');
      menu.hidden = false;
      if (focusFirst)
        this.itemsOf(menu)[0].focus();
    }

    focusBarItem(barItem) {
      for (const item of this.barItems)
        item.tabIndex = item === barItem ? 0 : -1;
      barItem.focus();
    }

    focusBar(index) {
      this.closeAll();
      this.focusBarItem(this.barItems[index]);
    }

    itemsOf(menu) {
      return Array.from(menu.querySelectorAll(':scope > li > [role="menuitem"]'));
    }

    barItemOf(item) {
      return this.barItems.includes(item) ? item : item.closest('.orbiterra-menubar > li').firstElementChild;
    }

    // Leaves the menu bar: the keyboard goes back to where it was before.
    leave() {
      this.closeAll();
      if (this.returnFocus && this.returnFocus.isConnected)
        this.returnFocus.focus();
      else if (this.win.menuBar.contains(document.activeElement))
        document.activeElement.blur();
    }

    // Chooses an entry without a menu of its own: the menus close first, then the command runs.
    choose(item) {
      this.leave();
      post({ form: this.win.formId, kind: 'chosen', entry: Number(item.dataset.entry) });
    }

    activate(item, focusFirst) {
      if (this.menus.has(item))
        this.open(item, focusFirst);
      else
        this.choose(item);
    }

    click(event) {
      const item = event.target.closest('[role="menuitem"]');
      if (!item)
        return;
      if (this.menus.has(item) && item.getAttribute('aria-expanded') === 'true')
        this.closeAll();
      else
        this.activate(item, false);
    }

    hover(event) {
      const item = event.target.closest('[role="menuitem"]');
      if (!item)
        return;
      const open = this.openItem();
      if (this.barItems.includes(item)) {
        if (open && open !== item)
          this.open(item, false);
      } else {
        item.focus();
      }
    }

    key(event) {
      const item = event.target.closest('[role="menuitem"]');
      if (!item)
        return;
      const onBar = this.barItems.includes(item);
      const barItem = this.barItemOf(item);
      const barIndex = this.barItems.indexOf(barItem);
      const step = (list, from, by) => list[(list.indexOf(from) + by + list.length) % list.length];
      const neighbour = (by) => this.barItems[(barIndex + by + this.barItems.length) % this.barItems.length];
      const menuOpen = this.openItem() !== null;
      let handled = true;
      switch (event.key) {
      case 'ArrowRight':
      case 'ArrowLeft': {
        const next = neighbour(event.key === 'ArrowRight' ? 1 : -1);
        if (!onBar || menuOpen)
          this.open(next, !onBar || menuOpen);
        else
          this.focusBarItem(next);
        break;
      }
      case 'ArrowDown':
      case 'ArrowUp':
        if (onBar) {
          if (this.menus.has(item)) {
            this.open(item, false);
            const items = this.itemsOf(this.menus.get(item));
            items[event.key === 'ArrowDown' ? 0 : items.length - 1].focus();
          }
        } else {
          step(this.itemsOf(item.closest('[role="menu"]')), item, event.key === 'ArrowDown' ? 1 : -1).focus();
        }
        break;
      case 'Home':
      case 'End':
        if (onBar) {
          this.focusBarItem(this.barItems[event.key === 'Home' ? 0 : this.barItems.length - 1]);
        } else {
          const items = this.itemsOf(item.closest('[role="menu"]'));
          items[event.key === 'Home' ? 0 : items.length - 1].focus();
        }
        break;
      case 'Enter':
      case ' ':
        this.activate(item, true);
        break;
      case 'Escape':
        if (menuOpen) {
          this.closeAll();
          this.focusBarItem(barItem);
        } else {
          this.leave();
        }
        break;
      case 'Tab':
        this.closeAll();
        handled = false;
        break;
      default:
        handled = false;
      }
      if (handled) {
        event.preventDefault();
        event.stopPropagation();
      }
    }
  }

  // --- Controls -------------------------------------------------------------------------

  function createControl(win, kind) {
    let control;
    if (kind === 'memo') {
      control = newElement('textarea', 'orbiterra-memo', { spellcheck: 'false', wrap: 'soft' });
    } else if (kind === 'label') {
      control = newElement('span', 'orbiterra-label');
    } else {
      control = newElement('div', 'orbiterra-image');
      control.appendChild(newElement('canvas')).hidden = true;
    }
    win.client.appendChild(control);
    return control;
  }

  // New text shows from its first line, with the caret before it, whatever was scrolled or
  // selected in the old one.
  function setMemoText(element, text) {
    element.value = text;
    element.setSelectionRange(0, 0);
    element.scrollTop = 0;
  }

  function setBounds(element, left, top, width, height) {
    Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
  }

  // Puts `element` directly below `above`, or on top of all; later children paint above earlier ones.
  function stack(win, element, above) {
    if (above)
      win.client.insertBefore(element, above);
    else
      win.client.appendChild(element);
  }

  function setFont(element, family, pixels, bold, italic, fixedPitch) {
    const fallback = fixedPitch ? 'monospace' : 'sans-serif';
    element.style.fontFamily = family ? `"${family.replace(/["\\]/g, '')}", ${fallback}` : '';
    element.style.fontSize = pixels > 0 ? `${pixels}px` : '';
    element.style.fontWeight = bold ? 'bold' : '';
    element.style.fontStyle = italic ? 'italic' : '';
  }

  // The size the text takes, whatever size the element has now.
  function naturalSize(element) {
    const width = element.style.width;
    const height = element.style.height;
    element.style.width = 'auto';
    element.style.height = 'auto';
    const box = element.getBoundingClientRect();
    element.style.width = width;
    element.style.height = height;
    return { width: Math.ceil(box.width), height: Math.ceil(box.height) };
  }

  // rgba: straight (not premultiplied) RGBA bytes, row after row; null shows nothing.
  function setPicture(element, width, height, rgba) {
    const canvas = element.firstElementChild;
    if (!rgba) {
      canvas.hidden = true;
      canvas.width = canvas.height = 0;
      return;
    }
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    canvas.hidden = false;
  }

  let appIcon = '';

  function setIcon(icoBytes) {
    appIcon = URL.createObjectURL(new Blob([new Uint8Array(icoBytes)], { type: 'image/x-icon' }));
    let link = document.querySelector('link[rel="icon"]');
    if (!link) {
      link = newElement('link', '', { rel: 'icon' });
      document.head.appendChild(link);
    }
    link.href = appIcon;
    windows.forEach((win) => { win.icon.src = appIcon; });
  }

  // --- The error dialog -----------------------------------------------------------------

  let dialogCount = 0;

  // Over the middle of the window shown last, as a desktop puts a program's dialog; in the
  // middle of the page when no window shows.
  function centreOverWindow(dialog) {
    const shown = Array.from(windows).filter((win) => win.root.dataset.shown === 'true');
    if (!shown.length)
      return;
    const frame = shown[shown.length - 1].root.getBoundingClientRect();
    const box = dialog.getBoundingClientRect();
    const room = document.documentElement;
    dialog.style.left = `${Math.max(0, Math.min(frame.left + (frame.width - box.width) / 2, room.clientWidth - box.width))}px`;
    dialog.style.top = `${Math.max(0, Math.min(frame.top + (frame.height - box.height) / 2, room.clientHeight - box.height))}px`;
    dialog.style.transform = 'none';
  }

  // A modal dialog with the error symbol; resolves to 'ok' or 'abort' and never fails.
  function showErrorDialog(caption, text) {
    installStyle();
    const id = `orbiterra-dialog-${++dialogCount}`;
    const previousFocus = document.activeElement;
    const overlay = newElement('div', 'orbiterra-overlay');
    const dialog = newElement('div', 'orbiterra-dialog', {
      role: 'alertdialog', 'aria-modal': 'true', 'aria-labelledby': `${id}-caption`, 'aria-describedby': `${id}-text`,
    });
    const body = newElement('div', 'orbiterra-dialog-body');
    body.append(newElement('div', 'orbiterra-error-symbol', { role: 'img', 'aria-label': 'Fehler' }, '\u2715'),
      newElement('p', 'orbiterra-dialog-text', { id: `${id}-text` }, text));
    const buttons = newElement('div', 'orbiterra-dialog-buttons');
    const ok = newElement('button', '', { type: 'button' }, 'OK');
    const abort = newElement('button', '', { type: 'button' }, 'Abort');
    buttons.append(ok, abort);
    dialog.append(titleBar(`${id}-caption`, caption), body, buttons);
    // Nothing behind the dialog takes the mouse or the keyboard while it is open.
    const behind = Array.from(document.body.children);
    behind.forEach((element) => { element.inert = true; });
    document.body.append(overlay, dialog);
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

  // --- Pictures ------------------------------------------------------------------------

  // Decodes with the browser's own decoder, as the file says, with no colour correction.
  // Resolves to {ok: true, width, height, rgba} with straight RGBA bytes or {ok: false, reason}.
  async function decodePicture(bytes) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
        { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    } catch (error) {
      return { ok: false, reason: error.message || String(error) };
    }
    try {
      const width = bitmap.width;
      const height = bitmap.height;
      const canvas = new OffscreenCanvas(width, height);
      const context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(bitmap, 0, 0);
      return { ok: true, width, height, rgba: context.getImageData(0, 0, width, height).data };
    } catch (error) {
      return { ok: false, reason: error.message || String(error) };
    } finally {
      bitmap.close();
    }
  }

  // --- The end --------------------------------------------------------------------------

  function ended(line) {
    document.body.appendChild(newElement('p', 'orbiterra-ended', { role: 'status' }, line));
  }

  return {
    nextEvent, pendingEvent,
    createWindow, destroyWindow, setCaption, setPosition, setClientSize, setShown, setMenu,
    createControl, setMemoText, setBounds, stack, setFont, naturalSize, setPicture, setIcon,
    showErrorDialog,
    decodePicture,
    ended,
  };
})();
